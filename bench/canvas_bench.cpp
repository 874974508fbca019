// The game's frame on the canvas, playing and title, drawn the way the game draws it (nothing
// culled), with stand-ins for the game's images and the DejaVu Sans face for its text.
#include <platform/canvas.h>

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

struct THolePlace
{
    int x, y, stars;
};

// The level table: hole centres in world pixels, drawn at scroll 0.
constexpr THolePlace holes[95] = {
    {595, 239, 0},   {567, 116, 0},   {187, 324, 0},  {534, 319, 0},  {391, 383, 0},
    {155, 413, 0},   {535, 403, 0},   {361, 456, 0},  {683, 377, 0},  {601, 359, 0},
    {634, 167, 0},   {299, 358, 1},   {515, 238, 2},  {320, 145, 3},  {584, -8, 0},
    {452, -50, 0},   {550, -67, 0},   {172, -147, 0}, {265, -135, 0}, {509, -2, 4},
    {401, -241, 0},  {684, 221, 0},   {123, 50, 0},   {122, 343, 0},  {175, 221, 0},
    {119, -210, 0},  {116, -306, 0},  {624, -216, 0}, {681, -308, 0}, {400, -545, 20},
    {336, -495, 10}, {468, -495, 10}, {502, -448, 0}, {523, -513, 0}, {463, -555, 0},
    {402, -605, 0},  {337, -554, 0},  {279, -505, 0}, {298, -446, 0}, {365, -443, 0},
    {428, -443, 0},  {401, -485, 0},  {644, -430, 0}, {432, -186, 6}, {311, 55, 0},
    {429, 324, 0},   {133, 256, 0},   {555, 80, 0},   {361, 206, 0},  {397, 203, 0},
    {586, 295, 0},   {275, 213, 0},   {118, -77, 0},  {299, -59, 5},  {484, 359, 0},
    {633, 37, 0},    {630, 71, 0},    {663, 53, 0},   {529, 106, 0},  {380, 234, 0},
    {160, 37, 0},    {152, 75, 0},    {226, 145, 0},  {381, 80, 0},   {425, 13, 0},
    {455, 28, 0},    {422, 50, 0},    {467, 119, 0},  {370, 158, 0},  {236, 268, 0},
    {322, 269, 0},   {377, -41, 0},   {191, -40, 0},  {237, 48, 0},   {300, -16, 0},
    {257, -48, 0},   {392, -175, 0},  {473, -174, 0}, {433, -114, 0}, {679, -56, 0},
    {638, -252, 0},  {600, -249, 0},  {589, -136, 0}, {676, -174, 0}, {506, -276, 0},
    {350, -307, 0},  {263, -249, 0},  {227, -259, 0}, {236, -221, 0}, {566, -341, 0},
    {233, -347, 0},  {449, -331, 0},  {165, -415, 0}, {118, -504, 0}, {681, -511, 0},
};

// The bar at a new game's start, and the ball resting on it at x 650.
constexpr float leftY = 460.0f, rightY = 540.0f;
constexpr float ballX = 650.0f;
constexpr float ballY = leftY + (rightY - leftY) / 600.0f * (ballX - 100.0f) - 12.0f;

std::uint32_t argb(double a, double r, double g, double b)
{
    const auto byte = [](double v)
    {
        return std::uint32_t(std::lround(std::clamp(v, 0.0, 255.0)));
    };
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
    {
        return std::hypot(px - 16.0, py - 16.0) <= 15.0;
    };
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
    std::shared_ptr<TFont> fonts[4];  // 32, 18, 12 and 54 pixels; null: the built-in font
    TCanvas canvas{800, 600};

    TScene()
    {
        const int sizes[] = {32, 18, 12, 54};
        for (int i = 0; i < 4; ++i)
        {
            std::string error;
            fonts[i] = TFont::load(fontPath, sizes[i], error);
            if (!fonts[i])
                std::fprintf(stderr, "canvas_bench: %s: %s; using the built-in font\n", fontPath,
                             error.c_str());
        }
    }

    void drawHoles()
    {
        TCanvas& c = canvas;
        for (const THolePlace& h : holes)
            if (h.stars > 0)
                c.drawImage(&star, float(h.x), float(h.y - 3));
        c.setDrawScale(0.75f, 0.75f);
        c.setBlendMode(TBlendMode::alpha);
        for (const THolePlace& h : holes)
            c.drawImage(&hole, float(h.x), float(h.y));
        c.setDrawScale(1.0f, 1.0f);
    }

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
        canvas.setClearColor(255, 255, 255);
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
