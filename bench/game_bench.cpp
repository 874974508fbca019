// One tick of the real game, Update and Draw, on the replay's headless services with the
// real assets: what a pass of the main loop costs before the frame is handed to the display.
#include <game/assets.h>
#include <game/game.h>

#include <platform/headless/headless_services.h>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

struct TBenchGame
{
    TBenchGame() : assets(load(services)), game(services, assets) { game.NewGame(); }

    static TAssets load(TServices& services)
    {
        std::filesystem::current_path(QUORVELDAN_BUILD_DIR);
        return LoadAssets(services);
    }

    THeadlessServices services;
    TAssets assets;
    TGame game;
};

// The ball rolls to and fro on a bar held at rest; nothing drops.
void playingTick(benchmark::State& state)
{
    TBenchGame t;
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
    TBenchGame t;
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
