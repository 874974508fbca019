/*
 * Connects a game run to the score keeper through run hooks. At the start it shows the keeper's
 * notice or else the best score. Each new game starts a fresh recording, each update appends the
 * keys the watch saw, and a game over enters the score. The run's end enters a game still in play
 * as a quit. inGame_ makes sure each game is entered at most once.
 */
#include <game/scores/score_recorder.h>

TScoreRecorder::TScoreRecorder(TScoreKeeper& keeper, const TBarKeyWatch& watch, std::string player,
                               std::function<std::string()> now)
    : keeper_(keeper), watch_(watch), player_(ShownName(player)), now_(std::move(now))
{
}

TRunHooks TScoreRecorder::Hooks()
{
    TRunHooks hooks;
    hooks.begin = [this](TGame& game)
    {
        // What became of the table found at start is told once, in place of the best.
        game.panelNote = keeper_.TakeNotice();
        if (game.panelNote.empty())
            game.panelNote = BestLine();
        game.scoreLines = TableLines(keeper_.Table());
    };
    hooks.afterNewGame = [this](TGame& game) { Started(game); };
    hooks.afterUpdate = [this](TGame& game) { Updated(game); };
    hooks.end = [this](TGame&) { Quit(); };
    return hooks;
}

std::string BestScoreLine(const TScoreTable& table)
{
    if (table.Entries().empty())
        return {};
    const TScoreEntry& best = table.Entries().front();
    return "Best: " + std::to_string(best.score) + " by " + best.name;
}

std::vector<std::string> TableLines(const TScoreTable& table)
{
    std::vector<std::string> lines;
    for (const TScoreEntry& entry : table.Entries())
        lines.push_back(std::to_string(lines.size() + 1) + " " + std::to_string(entry.score) + " " +
                        entry.when + " " + entry.name);
    return lines;
}

std::string TScoreRecorder::BestLine() const
{
    return BestScoreLine(keeper_.Table());
}

void TScoreRecorder::Started(TGame& game)
{
    inGame_ = true;
    score_ = 0;
    recording_.emplace();
    recording_->bonusStars = game.bonusStars;
    recording_->bellTimer = game.bellTimer;
    game.panelNote = BestLine();
}

void TScoreRecorder::Updated(TGame& game)
{
    // Nothing is recorded before the first new game or after an entry. A recording that Append
    // refuses past maxTicks or maxRuns is dropped for the rest of the game, and the entry then
    // goes in without one.
    if (!inGame_)
        return;
    // The keys this tick's Update found held; none outside play, where it asks for none.
    if (recording_ && !recording_->Append(watch_.Seen()))
        recording_.reset();
    score_ = game.score;
    // Enter clears inGame_, so later updates still in the game-over state do nothing.
    if (game.state == stateGameOver)
    {
        game.panelNote = Enter(TEnding::over);
        game.scoreLines = TableLines(keeper_.Table());
    }
}

// The run is over: nothing is drawn any more, so a quit's place is told nowhere but the table.
void TScoreRecorder::Quit()
{
    // Only a game still in play is entered here; one that reached game over was entered then.
    if (inGame_)
        Enter(TEnding::quit);
}

std::string TScoreRecorder::Enter(TEnding ending)
{
    inGame_ = false;
    TScoreEntry entry;
    entry.score = score_;
    entry.when = now_();
    entry.name = player_;
    entry.recording = std::move(recording_);
    entry.ending = ending;
    // Reset after the move, so recording_ is empty whatever the move left in it.
    recording_.reset();
    const int place = keeper_.Record(std::move(entry));
    // Place 0 means the game did not enter the table, so only the best line is shown.
    if (place == 0)
        return BestLine();
    const std::string yours = "Your " + std::to_string(score_);
    // An entry that took a place in memory but could not be saved says why in place of its rank.
    if (!keeper_.NotSavedWhy().empty())
        return yours + " is not saved: " + keeper_.NotSavedWhy();
    return yours + " took place " + std::to_string(place) + " - " + BestLine();
}
