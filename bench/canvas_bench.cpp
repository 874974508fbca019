// The game's own Draw on the canvas, playing and title, with the real assets on the replay's
// headless services, and the parts of the frame that cost the most on their own. The canvas
// draws nothing for a frame the same as the one before, so every frame here differs a little
// from the last: the view one pixel up or down.
#include <tests/support/game_fixture.h>

#include <game/layout.h>

#include <platform/canvas.h>

#include <benchmark/benchmark.h>

namespace
{

// The game at a new game's start, its view moved by a pixel each frame.
struct TScene
{
    TTestGame t;
    TCanvas& canvas = t.services.canvas();
    float restingScroll = 0.0f;
    int flip = 0;

    explicit TScene(int state)
    {
        t.game.Update();  // the view follows the bar
        t.game.state = state;
        restingScroll = t.game.scrollY;
    }

    void nextView()
    {
        flip ^= 1;
        t.game.scrollY = restingScroll + float(flip);
    }

    void frame()
    {
        nextView();
        t.game.Draw();
    }
};

template <class Step>
void run(benchmark::State& state, TScene& s, Step step)
{
    s.frame();  // the game's steady state: alpha mode, images memoised
    for (auto _ : state)
    {
        step(s);
        benchmark::DoNotOptimize(s.canvas.pixels()[0]);
        benchmark::ClobberMemory();
    }
}

void playingFrame(benchmark::State& state)
{
    TScene s(statePlaying);
    run(state, s, [](TScene& s) { s.frame(); });
}

void titleFrame(benchmark::State& state)
{
    TScene s(stateTitle);
    run(state, s, [](TScene& s) { s.frame(); });
}

void clearOnly(benchmark::State& state)
{
    TScene s(statePlaying);
    run(state, s,
        [](TScene& s)
        {
            s.nextView();
            s.canvas.setClearColor(255 - s.flip, 255, 255);
            s.canvas.clearFrame();
        });
}

// The field's holes and star markers, as Draw lays them.
void holesOnly(benchmark::State& state)
{
    TScene s(statePlaying);
    const TAssets& assets = s.t.assets;
    run(state, s,
        [&assets](TScene& s)
        {
            s.nextView();
            s.t.game.holes->DrawHoles(s.canvas, assets.starImage.get(), assets.holeImage.get(),
                                      int(s.t.game.scrollY));
        });
}

// The ball moves every frame, so its resampled copy is rebuilt each time.
void movingBall(benchmark::State& state)
{
    TScene s(statePlaying);
    const TImage* ball = s.t.assets.ballImage.get();
    float y = s.t.game.ballY + s.t.game.scrollY;
    run(state, s,
        [ball, &y](TScene& s)
        {
            s.canvas.setDrawScale(imageScale, imageScale);
            s.canvas.setDrawColor(192, 192, 192);
            y += 0.37f;
            if (y > 560.0f)
                y = 400.0f;
            s.canvas.drawImage(ball, s.t.game.ballX, y);
            s.canvas.setDrawScale(1.0f, 1.0f);
        });
}

}  // namespace

BENCHMARK(playingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(titleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(clearOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(holesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(movingBall)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
