/*
 * Plays a recording's game again through RunProgram, with the recorded keys standing in for the
 * player's. A hook after each pass counts passes and notes the first one in game over. The check
 * then compares that outcome with what the entry claims.
 */
#include <game/scores/recording_check.h>

#include <game/scores/recorded_keys.h>

TGameStart StartOf(const TRecording& recording)
{
    return {recording.bonusStars, recording.bellTimer};
}

TPlayedAgain PlayAgain(TServices& services, const TRecording& recording)
{
    TRecordedKeys keys(services, recording);
    TPlayedAgain played;
    TRunHooks hooks;
    // overAt keeps only the first game-over pass, while score is overwritten on every pass, so it
    // ends as the last pass's score.
    hooks.afterPass = [&played](const TGame& game)
    {
        ++played.ticks;
        if (game.state == stateGameOver && played.overAt == 0)
            played.overAt = played.ticks;
        played.score = game.score;
    };
    RunProgram(keys, hooks, StartOf(recording));
    return played;
}

bool CheckRecording(TServices& services, const TScoreEntry& entry, std::string& why)
{
    if (!entry.recording)
    {
        why = "it has no recording";
        return false;
    }
    const TPlayedAgain played = PlayAgain(services, *entry.recording);
    // An entry ended by game over needs its first game-over pass to be its last pass. overAt 0
    // means it was never over, and any smaller value means it was over too soon.
    if (entry.ending == TEnding::over && played.overAt != played.ticks)
    {
        why = played.overAt == 0 ? "its game is not over by its last tick"
                                 : "its game is over before its last tick";
        return false;
    }
    if (entry.ending == TEnding::quit && played.overAt != 0)
    {
        why = "its game is over, yet it was entered as quit";
        return false;
    }
    if (played.score != entry.score)
    {
        why = "it ends on " + std::to_string(played.score) + ", not " + std::to_string(entry.score);
        return false;
    }
    return true;
}
