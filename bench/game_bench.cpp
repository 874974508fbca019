// One tick of the real game, Update and Draw, on the replay's headless services with the
// real assets: what a pass of the main loop costs before the frame is handed to the display.
#include <tests/support/game_fixture.h>

#include <game/pause.h>

#include <platform/virtual_keys.h>

#include <benchmark/benchmark.h>

namespace
{

// The whole bar lifted and lowered by turns, 36 ticks each, so the view scrolls and every
// frame is drawn anew.
void playingTick(benchmark::State& state)
{
    TTestGame t;
    int tick = 0;
    for (auto _ : state)
    {
        if (tick++ % 36 == 0)
        {
            const bool up = tick % 72 == 1;
            TKeyboard& keys = t.services.keyboard();
            keys.clearAll();
            keys.press(up ? keyA : keyZ);
            keys.press(up ? keyUp : keyDown);
        }
        t.game.Update();
        t.game.Draw();
        t.services.takePlayedSounds();
    }
}

// The title panel over the field: the same frame every tick, so this is what a frame that did
// not change costs, with nothing drawn.
void titleTick(benchmark::State& state)
{
    TTestGame t;
    t.game.state = stateTitle;
    for (auto _ : state)
    {
        t.game.Update();
        t.game.Draw();
    }
}

// A game paused while its window is away: the keys asked, the same frame presented again.
void pausedPass(benchmark::State& state)
{
    class TAwayServices : public THeadlessServices
    {
    public:
        bool windowAway() override { return true; }
    };
    TAwayServices services;
    const TAssets assets = TTestGame::loadFromBuild(services);
    TGame game(services, assets);
    game.NewGame();
    game.Update();
    game.Draw();
    TPause pause;
    for (auto _ : state)
        benchmark::DoNotOptimize(pause.Hold(services, game));
}

}  // namespace

BENCHMARK(playingTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(titleTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(pausedPass)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
