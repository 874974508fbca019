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
    // The timer first: its first tick falls due while the assets load and the display opens,
    // so the first frame is drawn at once instead of a whole tick after the window shows.
    services.createFrameTimer(60);
    // Assets before the display: a missing or damaged file stops the game before the display
    // opens, so the screen never flashes, nor switches its mode, for an error.
    const TAssets assets = LoadAssets(services);
    services.openDisplay(800, 600, 16, 60);
    services.hideCursor();
    RunGame(services, assets, afterPass);
}
