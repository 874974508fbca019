// game/scores/recording_check.h
// Whether an entry's recording is the game it was entered for, played again as fast as it goes:
// a changed game or a hand-edited file gives another game, never shown as the player's.
#pragma once

#include <game/run_game.h>
#include <game/scores/score_table.h>

#include <cstdint>
#include <functional>
#include <string>

// Where a recorded game starts.
TGameStart StartOf(const TRecording& recording);

// What a recorded game came to when played again.
struct TPlayedAgain
{
    std::int64_t ticks = 0;   // passes played
    std::int32_t score = 0;   // after the last of them
    std::int64_t overAt = 0;  // the first pass in the game-over state; 0 when none was
};

// Plays the recording's game on services (they press no bar key and no Space themselves; an
// Escape of theirs ends it early) through RunProgram, which loads the assets from data/ in the
// working directory and opens the display: lets through what it throws.
TPlayedAgain PlayAgain(TServices& services, const TRecording& recording);

// True when the recording, played again on services as PlayAgain plays it, gives the entry's
// score on its last tick and ends as the entry says: a game entered as over is over on its last
// tick, not before; one entered as quit is never over. False with why ("it has no recording",
// "it ends on 1200, not 2300", "its game is over before its last tick"). The services must be
// fresh and should be headless, to go as fast as the game can be played. Throws TStartupError
// as LoadAssets does.
bool CheckRecording(TServices& services, const TScoreEntry& entry, std::string& why);

// CheckRecording on services of the caller's making: the game library makes none of its own.
using TRecordingCheck = std::function<bool(const TScoreEntry& entry, std::string& why)>;
