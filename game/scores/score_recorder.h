// game/scores/score_recorder.h
// Records each game as it is played and enters it in the score table however it ends: at its
// game over, or as quit when the run ends during play (Escape, the window closed, a stop
// signal, a lost display). Keeps the panels' note line (the best score, the place a game took,
// a save that failed, a damaged table set aside) in step with the table.
#pragma once

#include <game/run_game.h>
#include <game/scores/recorded_keys.h>
#include <game/scores/recording.h>
#include <game/scores/score_keeper.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TScoreRecorder
{
public:
    // The keeper and the watch (the services the game runs on) must outlive this; now gives the
    // local time of a game over ("2026-12-16 14:02").
    TScoreRecorder(TScoreKeeper& keeper, const TBarKeyWatch& watch, std::string player,
                   std::function<std::string()> now);

    // For RunGame: they hold this recorder.
    TRunHooks Hooks();
    // Enters the game under way, if there is one, as quit; what the hooks do when the run ends.
    // For a run that cannot end the way it should (its display gone).
    void Quit();

private:
    void Started(TGame& game);
    void Updated(TGame& game);
    // Enters the game under way; the line its game-over panel shows.
    std::string Enter(TEnding ending);
    std::string BestLine() const;

    TScoreKeeper& keeper_;
    const TBarKeyWatch& watch_;
    std::string player_;
    std::function<std::string()> now_;
    bool inGame_ = false;
    std::int32_t score_ = 0;               // after the game's last Update: a quit may cut one short
    std::optional<TRecording> recording_;  // gone when the game outruns a recording
};

// "Best: 2300 by alice"; empty for an empty table.
std::string BestScoreLine(const TScoreTable& table);
// One "PLACE SCORE DATE TIME NAME" line an entry, best first: "1 2300 2026-12-16 14:02 alice".
std::vector<std::string> TableLines(const TScoreTable& table);
