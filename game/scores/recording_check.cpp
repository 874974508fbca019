#include <game/scores/recording_check.h>

#include <game/scores/recorded_keys.h>

#include <platform/headless/headless_services.h>

TGameStart StartOf(const TRecording& recording)
{
    return {recording.bonusStars, recording.bellTimer};
}

bool CheckRecording(const TScoreEntry& entry, std::string& why)
{
    if (!entry.recording)
    {
        why = "it has no recording";
        return false;
    }
    THeadlessServices headless;
    headless.beginPass = [](TKeyboard&) { return true; };
    TRecordedKeys services(headless, *entry.recording);
    std::int64_t ticks = 0, overAt = 0;
    std::int32_t score = 0;
    TRunHooks hooks;
    hooks.afterPass = [&](const TGame& game)
    {
        ++ticks;
        if (game.state == stateGameOver && overAt == 0)
            overAt = ticks;
        score = game.score;
    };
    RunProgram(services, hooks, StartOf(*entry.recording));
    if (overAt != ticks)
    {
        why = overAt == 0 ? "its game is not over by its last tick"
                          : "its game is over before its last tick";
        return false;
    }
    if (score != entry.score)
    {
        why = "it ends on " + std::to_string(score) + ", not " + std::to_string(entry.score);
        return false;
    }
    return true;
}
