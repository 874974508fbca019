// game/scores/recording.h
// A game as it was played: what its start carried over from the game before, and the bar keys
// the game saw held on every tick from its first to its last (its game over, or the last
// before it was quit), run-length coded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bar keys of one tick, one bit each.
constexpr std::uint8_t heldA = 1;
constexpr std::uint8_t heldZ = 2;
constexpr std::uint8_t heldUp = 4;
constexpr std::uint8_t heldDown = 8;
constexpr std::uint8_t heldAll = heldA | heldZ | heldUp | heldDown;

struct TKeyRun
{
    std::int64_t ticks = 0;  // at least 1
    std::uint8_t keys = 0;
    bool operator==(const TKeyRun&) const = default;
};

class TRecording
{
public:
    // No game runs longer in a recording: some 46 hours of play at 60 ticks a second, and
    // a hand-edited file cannot make a check of it run for ever.
    static constexpr std::int64_t maxTicks = 10'000'000;
    // And no more runs than keep ten recordings inside the table file's size cap: a run's line
    // is at most 14 bytes.
    static constexpr std::size_t maxRuns = 100'000;

    // NewGame leaves the star bonus alone, so a count still ringing goes on into the game.
    std::int32_t bonusStars = 0;
    std::int32_t bellTimer = 0;

    // ticks more ticks of keys (ticks from 1), joined to the last run when its keys are the
    // same; false, with nothing added, when that would hold more than maxTicks or maxRuns.
    bool Append(std::uint8_t keys, std::int64_t ticks = 1);
    const std::vector<TKeyRun>& Runs() const { return runs_; }
    std::int64_t Ticks() const { return ticks_; }
    bool operator==(const TRecording&) const = default;

private:
    std::vector<TKeyRun> runs_;
    std::int64_t ticks_ = 0;
};

// Walks a recording tick by tick.
class TRecordingCursor
{
public:
    explicit TRecordingCursor(const TRecording& recording) : recording_(recording) {}
    // The next tick's keys; false once every tick has been given.
    bool Next(std::uint8_t& keys);

private:
    const TRecording& recording_;
    std::size_t run_ = 0;
    std::int64_t given_ = 0;  // ticks given of the current run
};
