// game/scores/score_file.h
// The score table as a text file of our own, versioned:
//
//     quorveldan scores 2
//     entries 2
//     entry 2300 2026-12-16 14:02 alice over
//     start 0 0
//     30 .
//     100 U
//     912 AU
//     end
//     entry 900 2026-12-15 09:41 bob quit
//     end
//
// Every line ends with a newline. After "entries N" (0 to 10) come N entries, best first:
// "entry SCORE DATE TIME NAME ENDING" (ENDING "over" for a game played to its game over, "quit"
// for one ended by a quit), then, when the game's recording is kept, "start BONUSSTARS
// BELLTIMER" and its key runs, one "COUNT KEYS" line each (KEYS: letters of A, Z, U for Up and
// D for Down in that order, or "." for none; no two runs in a row of the same keys), then
// "end". Nothing may follow the last entry. Numbers are plain decimal without leading zeros.
// Version 1 is the same without ENDING: every game it kept was over.
#pragma once

#include <game/scores/score_table.h>

#include <cstddef>
#include <string>
#include <string_view>

constexpr int scoreFileVersion = 2;
constexpr int firstScoreFileVersion = 1;  // the oldest this game still reads
// Ten entries whose recordings hold TRecording::maxRuns each fit; anything bigger is not ours.
constexpr std::size_t maxScoreFileBytes = 16 * 1024 * 1024;

// "over" or "quit", as the file writes it.
std::string_view EndingName(TEnding ending);

// Always the newest version.
std::string FormatScoreTable(const TScoreTable& table);

// Reads what FormatScoreTable writes, of this version or an older one, and nothing else but
// that the last line may lack its newline (an editor's doing: the table is whole). False, with
// what is wrong in why ("not a score table", "version 3 is newer than this game reads (2)",
// "truncated at line 7", "line 9: not a key run"); table then holds the entries read whole
// before the damage, best first, their recordings not yet played again (SalvageScoreTable).
bool ParseScoreTable(std::string_view text, TScoreTable& table, std::string& why);
