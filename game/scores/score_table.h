// game/scores/score_table.h
// The ten best games: best score first, and of equal scores the earlier game first.
#pragma once

#include <game/scores/recording.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a game ended: at its game over, or by a quit during play (Escape, the window closed,
// the session ending).
enum class TEnding
{
    over,
    quit,
};

struct TScoreEntry
{
    std::int32_t score = 0;
    std::string when;  // local time the game ended, "2026-12-16 14:02"
    std::string name;  // the player's login name, as ShownName leaves it
    // Absent when the game outran TRecording::maxTicks.
    std::optional<TRecording> recording;
    TEnding ending = TEnding::over;
    bool operator==(const TScoreEntry&) const = default;
};

class TScoreTable
{
public:
    static constexpr std::size_t places = 10;

    // The place (from 1) the game takes, or 0 when it does not enter: a score of 0 or less
    // never does, nor one no better than the tenth. It goes below the scores equal to its own,
    // and what falls below the tenth place drops out.
    int Enter(TScoreEntry entry);
    // Best first; at most `places` entries.
    const std::vector<TScoreEntry>& Entries() const { return entries_; }
    bool operator==(const TScoreTable&) const = default;

private:
    std::vector<TScoreEntry> entries_;
};

// Printable ASCII with no blanks, at most 32 characters: anything else becomes '?', so a name
// can neither break the file's lines nor send a terminal control codes.
std::string ShownName(const std::string& name);
