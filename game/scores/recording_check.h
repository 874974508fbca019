// game/scores/recording_check.h
// Whether an entry's recording is the game it was entered for, played again headless as fast
// as it goes: a changed game or a hand-edited file gives another game, never shown as the
// player's.
#pragma once

#include <game/run_game.h>
#include <game/scores/score_table.h>

#include <string>

// Where a recorded game starts.
TGameStart StartOf(const TRecording& recording);

// True when the game ends (its game over) on the recording's last tick with the entry's score;
// false with why ("it has no recording", "it ends on 1200, not 2300", "its game is over before
// its last tick"). Loads the assets from data/ in the working directory: throws
// TStartupError as LoadAssets does.
bool CheckRecording(const TScoreEntry& entry, std::string& why);
