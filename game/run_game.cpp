#include <game/run_game.h>

#include <game/help_card.h>
#include <game/pause.h>

namespace
{

// Passes until Escape.
void RunPasses(TServices& services, TGame& game, const TRunHooks& hooks)
{
    TPause pause;
    THelpCard help;
    for (;;)
    {
        // Missed ticks are not made up: one update per pass.
        services.waitFrameTimer();
        services.sleepMs(2);
        if (services.keyHitCount(keyEscape) != 0)
            break;
        // M before the pause, which would take it for the key that goes on.
        if (services.keyHitCount(keyM) != 0)
            services.setMuted(!services.muted());
        if (pause.Hold(services, game) || help.Hold(services, game))
            continue;
        game.Update();
        if (hooks.afterUpdate)
            hooks.afterUpdate(game);
        game.Draw();
        // Space is only asked for here, so a press made during play is still pending when
        // the last ball is lost. A gamepad's Start is Space here and the pause during play.
        if (game.state == stateGameOver || game.state == stateTitle)
        {
            const int starts = services.keyHitCount(keySpace) + services.keyHitCount(keyPlay);
            if (starts != 0)
            {
                game.NewGame();
                if (hooks.afterNewGame)
                    hooks.afterNewGame(game);
            }
        }
        if (hooks.afterPass)
            hooks.afterPass(game);
    }
}

}  // namespace

void RunGame(TServices& services, const TAssets& assets, const TRunHooks& hooks,
             const std::optional<TGameStart>& start)
{
    // A fresh field with the bar at its start position shows behind the title panel.
    TGame game(services, assets);
    if (start)
    {
        game.bonusStars = start->bonusStars;
        game.bellTimer = start->bellTimer;
        game.NewGame();
    }
    else
    {
        game.NewGame();
        game.state = stateTitle;
    }
    if (hooks.begin)
        hooks.begin(game);

    try
    {
        RunPasses(services, game, hooks);
    }
    catch (...)
    {
        if (hooks.end)
            hooks.end(game);
        throw;
    }
    if (hooks.end)
        hooks.end(game);
}

void RunProgram(TServices& services, const TRunHooks& hooks, const std::optional<TGameStart>& start)
{
    // The timer first: its first tick falls due while the assets load and the display opens,
    // so the first frame is drawn at once instead of a whole tick after the window shows.
    services.createFrameTimer(60);
    // Assets before the display: a missing or damaged file stops the game before the display
    // opens, so the screen never flashes, nor switches its mode, for an error.
    const TAssets assets = LoadAssets(services);
    services.openDisplay(800, 600, 16, 60);
    services.hideCursor();
    RunGame(services, assets, hooks, start);
}
