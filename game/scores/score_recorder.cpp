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
        game.panelNote = BestLine();
        game.scoreLines = TableLines(keeper_.Table());
    };
    hooks.afterNewGame = [this](TGame& game) { Started(game); };
    hooks.afterUpdate = [this](TGame& game) { Updated(game); };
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
    recording_.emplace();
    recording_->bonusStars = game.bonusStars;
    recording_->bellTimer = game.bellTimer;
    game.panelNote = BestLine();
}

void TScoreRecorder::Updated(TGame& game)
{
    if (!inGame_)
        return;
    // The keys this tick's Update found held; none outside play, where it asks for none.
    if (recording_ && !recording_->Append(watch_.Seen()))
        recording_.reset();
    if (game.state != stateGameOver)
        return;
    inGame_ = false;
    TScoreEntry entry;
    entry.score = game.score;
    entry.when = now_();
    entry.name = player_;
    entry.recording = std::move(recording_);
    recording_.reset();
    const int place = keeper_.Record(std::move(entry));
    game.scoreLines = TableLines(keeper_.Table());
    game.panelNote = BestLine();
    if (place != 0)
        game.panelNote = "Your " + std::to_string(game.score) + " took place " +
                         std::to_string(place) + " - " + game.panelNote;
}
