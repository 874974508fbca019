// game/scores/watch_services.h
// A game of the table played again in the window, for the player to watch: the recording's
// bar keys, a "Replay" mark over every frame shown, P to pause, Right held to play four ticks
// a tick, and at the end the last frame held a while.
#pragma once

#include <game/scores/recording.h>
#include <game/scores/score_table.h>

#include <platform/font.h>
#include <platform/forwarding_services.h>

#include <cstdint>

class TWatchServices : public TForwardingServices
{
public:
    // The last frame stays this many ticks (5 s of the 16 ms ticks), or until a key.
    static constexpr int endHoldTicks = 5000 / 16;
    // Passes a tick while Right is held.
    static constexpr int fastPasses = 4;

    // Plays entry's recording, which it must have; place is where the entry stands in the
    // table. inner, entry and the fonts (for the mark's heading and its lines; null: the
    // built-in font) must outlive this.
    TWatchServices(TServices& inner, const TScoreEntry& entry, int place, const TFont* heading,
                   const TFont* text);

    // The bar keys of the recording's current tick; no other key is ever down.
    bool isKeyDown(int key) override;
    // The keys come through, so that P and Pause pause and any key goes on; once the last
    // frame has been held Escape is pressed. (Space is asked for only on the game-over panel,
    // the last tick's, where a game it starts is never drawn.)
    int keyHitCount(int key) override;
    // Never away: the player is watching.
    bool windowAway() override { return false; }
    // The mark is drawn over the frame first. While Right is held, only the last pass of a
    // tick is shown.
    void presentFrame(bool synchronised) override;
    // Waits for the next tick, but while Right is held only every fastPasses-th pass. Once
    // every tick of the recording has been played: shows the last frame until a key is pressed
    // or endHoldTicks have passed, then Escape is pressed.
    int waitFrameTimer() override;
    // Only after a tick's real wait: the passes a held Right adds run at once.
    void sleepMs(int ms) override;

    // Called after every Update: that tick is played, the next one's keys are taken.
    void TickPlayed();
    std::int64_t Played() const { return played_; }
    // Every tick of the recording has been played.
    bool Over() const { return played_ >= recording_.Ticks(); }

private:
    void DrawMark(TCanvas& canvas);
    void HoldLastFrame();
    // Counts and clears the presses of every key but Escape.
    int TakePresses();

    const TScoreEntry& entry_;
    const TRecording& recording_;
    int place_;
    const TFont* heading_;
    const TFont* text_;
    TRecordingCursor cursor_;
    std::uint8_t keys_ = 0;
    std::int64_t played_ = 0;
    int passesLeft_ = 0;  // passes still to run at once in this tick
    bool ended_ = false;
};
