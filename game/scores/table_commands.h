// game/scores/table_commands.h
// What --scores and --watch do: the table as it is on disk, printed or one of its games played
// again. Neither changes the table.
#pragma once

#include <game/scores/score_keeper.h>

#include <platform/services.h>

#include <functional>
#include <memory>
#include <string>

// The table's folder by the environment (XDG_DATA_HOME, HOME); empty, with the reason in why,
// when there is none.
std::string TableFolder(std::string& why);

// Prints the table to standard output, best first, one "PLACE SCORE DATE TIME NAME ENDING" line
// an entry (ENDING "over" or "quit"); an empty table (or none yet) is one line saying so. A table
// that cannot be read is told through report; of a damaged one the entries SalvageScoreTable
// keeps with check are printed, and the line says the rest was damaged. The exit status.
int PrintScores(const TRecordingCheck& check, const TScoreKeeper::TReport& report);

// Plays the game at place (1 or more) again on the services openServices makes, once check has
// passed its recording, at the game's pace and as TWatchServices shows it, the last frame's
// panel saying the score of a game played to its game over; the exit status. A place the table
// does not hold, or a recording that does not give its entry's score, is told through report; a
// damaged table is told and its salvaged games can be watched. Lets through what the services
// and RunProgram throw.
int WatchGame(int place, const std::function<std::unique_ptr<TServices>()>& openServices,
              const TRecordingCheck& check, const TScoreKeeper::TReport& report);
