// One tick of the real game, Update and Draw, on the replay's headless services with the
// real assets: what a pass of the main loop costs before the frame is handed to the display.
#include <tests/support/game_fixture.h>

#include <benchmark/benchmark.h>

namespace
{

// The ball rolls to and fro on a bar held at rest; nothing drops.
void playingTick(benchmark::State& state)
{
    TTestGame t;
    for (auto _ : state)
    {
        t.game.Update();
        t.game.Draw();
        t.services.takePlayedSounds();
    }
}

// The title panel over the field: the ball is not drawn, the panel and its texts are.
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

}  // namespace

BENCHMARK(playingTick)->Unit(benchmark::kMillisecond);
BENCHMARK(titleTick)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
