// The game's frame on the canvas, playing and title, drawn the way the game draws it (nothing
// culled), with stand-ins for the game's images and the DejaVu Sans face for its text. The
// canvas draws nothing for a frame the same as the one before, so every frame here differs a
// little from the last: the field one pixel up or down, the clear a shade lighter or darker.
#include <platform/canvas.h>

#include <game/assets.h>
#include <game/game.h>
#include <game/hole_field.h>
#include <game/level_table.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{

constexpr const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The bar at a new game's start, and the ball resting on it at x 650.
constexpr float leftY = leftStartY, rightY = rightStartY;
constexpr float ballX = 650.0f;
constexpr float ballY = leftY + (rightY - leftY) / 600.0f * (ballX - 100.0f) - 12.0f;

std::uint32_t argb(double a, double r, double g, double b)
{
    const auto byte = [](double v)
    { return std::uint32_t(std::lround(std::clamp(v, 0.0, 255.0))); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Fraction of a texel inside a shape, from 4 x 4 samples.
template <class Inside>
double texelCoverage(int x, int y, Inside inside)
{
    int hits = 0;
    for (int i = 0; i < 16; ++i)
        hits += inside(x + (i % 4 + 0.5) / 4.0, y + (i / 4 + 0.5) / 4.0);
    return hits / 16.0;
}

TImage centredImage(int size)
{
    TImage image;
    image.width = size;
    image.height = size;
    image.pixels.resize(std::size_t(size) * size);
    image.handleX = size * 0.5f;
    image.handleY = size * 0.5f;
    return image;
}

// A dark disc whose edge fades over its outer 3 pixels.
TImage makeHole()
{
    TImage image = centredImage(32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const double r = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
            const double shade = 16.0 + 30.0 * std::min(r / 14.0, 1.0);
            image.pixels[std::size_t(y) * 32 + x] =
                argb(255.0 * std::clamp((14.5 - r) / 3.0, 0.0, 1.0), shade, shade, shade + 6.0);
        }
    return image;
}

// A gold five-pointed star.
TImage makeStar()
{
    TImage image = centredImage(16);
    const auto inside = [](double px, double py)
    {
        const double angle = std::atan2(py - 8.3, px - 8.0) + std::numbers::pi / 2;
        const double sector =
            std::fmod(angle + 10.0 * std::numbers::pi, 2.0 * std::numbers::pi / 5);
        const double spike = std::fabs(sector - std::numbers::pi / 5) / (std::numbers::pi / 5);
        return std::hypot(px - 8.0, py - 8.3) < 3.2 + 4.4 * spike;
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.pixels[std::size_t(y) * 16 + x] =
                argb(255.0 * texelCoverage(x, y, inside), 250, 200 - 4 * y, 40);
    return image;
}

// A grey sphere lit from the upper left, antialiased at its rim.
TImage makeBall()
{
    TImage image = centredImage(32);
    const auto inside = [](double px, double py)
    { return std::hypot(px - 16.0, py - 16.0) <= 15.0; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const double dx = (x + 0.5 - 16.0) / 15.0, dy = (y + 0.5 - 16.0) / 15.0;
            const double dz = std::sqrt(std::max(0.0, 1.0 - dx * dx - dy * dy));
            const double light = std::max(0.0, 0.62 * dz - 0.45 * dx - 0.55 * dy);
            const double v = 70.0 + 180.0 * light;
            image.pixels[std::size_t(y) * 32 + x] =
                argb(255.0 * texelCoverage(x, y, inside), v, v, v);
        }
    return image;
}

struct TScene
{
    TImage hole = makeHole(), star = makeStar(), ball = makeBall();
    std::shared_ptr<TFont> fonts[fontSizesPx.size()];  // null: the built-in font
    THoleList holes;  // the game's level table, drawn at scroll 0 or 1
    TCanvas canvas{800, 600};
    int flip = 0;  // the last frame's field and clear

    TScene()
    {
        ReadLevelTable(holes);
        std::string error;
        const std::vector<std::shared_ptr<TFont>> loaded = loadFonts(fontPath, fontSizesPx, error);
        if (loaded.empty())
            std::fprintf(stderr, "canvas_bench: %s: %s; using the built-in font\n", fontPath,
                         error.c_str());
        std::copy(loaded.begin(), loaded.end(), fonts);
    }

    void drawHoles() { holes.DrawHoles(canvas, &star, &hole, flip); }

    void drawBar()
    {
        TCanvas& c = canvas;
        c.setDrawColor(128, 128, 128);
        c.setLineWidth(4.0f);
        c.drawLine(100, leftY, 700, rightY);
        c.setDrawColor(216, 216, 216);
        c.setLineWidth(1.0f);
        c.drawLine(100, leftY - 1, 700, rightY - 1);
        c.setLineWidth(2.0f);
        c.setDrawColor(168, 168, 168);
        c.drawLine(100, 0, 100, leftY);
        c.drawLine(700, 0, 700, rightY);
        c.setDrawColor(96, 96, 96);
        c.drawOval(95, leftY - 5, 10, 10);
        c.drawOval(695, rightY - 5, 10, 10);
    }

    void drawScoreLine()
    {
        TCanvas& c = canvas;
        c.setDrawScale(1.0f, 1.0f);
        c.setDrawColor(0, 0, 0);
        c.setTextFont(fonts[0].get());
        c.drawText("Balls: 3", 100, 550);
        c.drawText("Score: 0", 250, 550);
        c.setTextFont(fonts[1].get());
        c.drawText("Controls: A/Z and Up/Down", 460, 560);
    }

    void drawPanel()
    {
        TCanvas& c = canvas;
        c.setDrawColor(0, 0, 0);
        c.drawRect(199, 199, 402, 152);
        c.setDrawColor(255, 255, 255);
        c.drawRect(200, 200, 400, 150);
        c.setDrawColor(0, 0, 0);
        c.setTextFont(fonts[2].get());
        c.drawText("A tilting-bar climb - written for fun, 2026", 296, 220);
        c.setTextFont(fonts[3].get());
        c.drawText("QUORVELDAN", 253, 233);
        c.setTextFont(fonts[1].get());
        c.drawText("Press Space to Play", 320, 300);
    }

    void clear()
    {
        flip ^= 1;
        canvas.setClearColor(255 - flip, 255, 255);
        canvas.clearFrame();
        canvas.setDrawColor(255, 255, 255);
    }

    void frame(bool title)
    {
        clear();
        drawHoles();
        drawBar();
        canvas.setDrawScale(0.75f, 0.75f);
        canvas.setDrawColor(255, 255, 255);
        canvas.setBlendMode(TBlendMode::alpha);
        canvas.setDrawColor(192, 192, 192);
        if (!title)
            canvas.drawImage(&ball, ballX, ballY);
        drawScoreLine();
        if (title)
            drawPanel();
        canvas.setDrawScale(1.0f, 1.0f);
    }
};

TScene& scene()
{
    static TScene s;
    return s;
}

template <class Step>
void run(benchmark::State& state, Step step)
{
    TScene& s = scene();
    s.frame(false);  // the game's steady state: alpha mode, images memoised
    for (auto _ : state)
    {
        step(s);
        benchmark::DoNotOptimize(s.canvas.pixels()[0]);
        benchmark::ClobberMemory();
    }
}

void playingFrame(benchmark::State& state)
{
    run(state, [](TScene& s) { s.frame(false); });
}

void titleFrame(benchmark::State& state)
{
    run(state, [](TScene& s) { s.frame(true); });
}

void clearOnly(benchmark::State& state)
{
    run(state, [](TScene& s) { s.clear(); });
}

void holesOnly(benchmark::State& state)
{
    run(state, [](TScene& s) { s.drawHoles(); });
}

void barOnly(benchmark::State& state)
{
    run(state, [](TScene& s) { s.drawBar(); });
}

// The ball moves every frame, so its resampled copy is rebuilt each time.
void movingBall(benchmark::State& state)
{
    float y = ballY;
    run(state,
        [&y](TScene& s)
        {
            s.canvas.setDrawScale(0.75f, 0.75f);
            s.canvas.setDrawColor(192, 192, 192);
            y += 0.37f;
            if (y > 560.0f)
                y = 400.0f;
            s.canvas.drawImage(&s.ball, ballX, y);
            s.canvas.setDrawScale(1.0f, 1.0f);
        });
}

void scoreLineOnly(benchmark::State& state)
{
    run(state, [](TScene& s) { s.drawScoreLine(); });
}

}  // namespace

BENCHMARK(playingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(titleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(clearOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(holesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(barOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(movingBall)->Unit(benchmark::kMicrosecond);
BENCHMARK(scoreLineOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
