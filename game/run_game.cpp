#include <game/run_game.h>

void RunGame(TServices& services, const TAssets& assets, const TPassObserver& afterPass)
{
    // A fresh field with the bar at its start position shows behind the title panel.
    TGame game(services, assets);
    game.NewGame();
    game.state = stateTitle;

    for (;;)
    {
        // Missed ticks are not made up: one update per pass.
        services.waitFrameTimer();
        services.sleepMs(2);
        if (services.keyHitCount(keyEscape) != 0)
            break;
        game.Update();
        game.Draw();
        // Space is only asked for here, so a press made during play is still pending when
        // the last ball is lost.
        if (game.state == stateGameOver || game.state == stateTitle)
            if (services.keyHitCount(keySpace) != 0)
                game.NewGame();
        if (afterPass)
            afterPass(game);
    }
}

void RunProgram(TServices& services, const TPassObserver& afterPass)
{
    // Assets first: a missing or damaged file stops the game before the display opens, so
    // the screen never flashes, nor switches its mode, for an error.
    const TAssets assets = LoadAssets(services);
    services.openDisplay(800, 600, 16, 60);
    services.hideCursor();
    services.createFrameTimer(60);
    RunGame(services, assets, afterPass);
}
