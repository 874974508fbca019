// game/scores/score_file.h
// The score table as a text file of our own, versioned:
//
//     quorveldan scores 1
//     entries 2
//     entry 2300 2026-12-16 14:02 alice
//     start 0 0
//     30 .
//     100 U
//     912 AU
//     end
//     entry 900 2026-12-15 09:41 bob
//     end
//
// Every line ends with a newline. After "entries N" (0 to 10) come N entries, best first:
// "entry SCORE DATE TIME NAME", then, when the game's recording is kept, "start BONUSSTARS
// BELLTIMER" and its key runs, one "COUNT KEYS" line each (KEYS: letters of A, Z, U for Up
// and D for Down, or "." for none), then "end". Nothing may follow the last entry.
#pragma once

#include <game/scores/score_table.h>

#include <cstddef>
#include <string>
#include <string_view>

constexpr int scoreFileVersion = 1;
// Ten entries whose recordings hold TRecording::maxRuns each fit; anything bigger is not ours.
constexpr std::size_t maxScoreFileBytes = 16 * 1024 * 1024;

std::string FormatScoreTable(const TScoreTable& table);

// False, with what is wrong in why ("not a score table", "version 2 is newer than this game
// reads (1)", "truncated at line 7", "line 9: not a key run"), for anything FormatScoreTable
// could not have written.
bool ParseScoreTable(std::string_view text, TScoreTable& table, std::string& why);
