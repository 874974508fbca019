// The present path's own work for a 1920 x 1080 desktop, where the 800 x 600 frame fills a
// 1440 x 1080 letterbox: scaling the frame, and finding the areas that changed. Also the copy
// an 800 x 600 screen takes instead, and a 640 x 480 screen's scaling down. The frame is the
// game's own, at a new game's start, on the replay's headless services with the real assets.
#include <tests/support/game_fixture.h>

#include <game/layout.h>

#include <platform/canvas/draw_list.h>
#include <platform/present/box_scaler.h>
#include <platform/present/nearest_scaler.h>
#include <platform/present/pixel_stream.h>
#include <platform/present/rgb565.h>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

constexpr int frameWidth = 800;
constexpr int frameHeight = 600;
constexpr int pictureWidth = 1440;
constexpr int pictureHeight = 1080;
constexpr int screenWidth = 1920;  // the window surface's rows, bars included

// The game at a new game's start, the view following the bar.
struct TPlayScene
{
    TPlayScene() { t.game.Update(); }
    TTestGame t;
};

std::vector<std::uint32_t> testFrame()
{
    TPlayScene scene;
    scene.t.game.Draw();
    const std::uint32_t* pixels = scene.t.services.canvas().pixels();
    return {pixels, pixels + std::size_t(frameWidth) * frameHeight};
}

// The window surface is read by the X server between two presents, so what the game writes
// into is not in its cache: each iteration writes the next of several screens, together
// larger than the last-level cache (48 MB here).
class TScreens
{
public:
    TScreens(int width, int height)
        : pixels_(std::size_t(width) * std::size_t(height)), screens_(count, pixels_)
    {
    }
    std::uint32_t* next() { return screens_[next_++ % count].data(); }

private:
    static constexpr std::size_t count = 12;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::vector<std::uint32_t>> screens_;
    std::size_t next_ = 0;
};

// The whole picture, as every frame of play needs it (the view scrolls): with AVX2 where the
// CPU has it (argument 1), and with a source column looked up per target pixel (0): on this
// game's machine kind about 0.56 ms against 1.6.
void BM_ScaleWholePicture(benchmark::State& state)
{
    const std::vector<std::uint32_t> frame = testFrame();
    TScreens screens(screenWidth, pictureHeight);
    const TNearestScaler scaler(frameWidth, frameHeight, pictureWidth, pictureHeight,
                                state.range(0) != 0);
    for (auto _ : state)
    {
        scaler.scaleRows(frame.data(), screens.next() + 240, screenWidth * 4, 0, pictureHeight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleWholePicture)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// An 800 x 600 screen: the frame's rows copied as they are, streamed.
void BM_CopyWholeFrame(benchmark::State& state)
{
    const std::vector<std::uint32_t> frame = testFrame();
    TScreens screens(frameWidth, frameHeight);
    for (auto _ : state)
    {
        std::uint32_t* screen = screens.next();
        for (int y = 0; y < frameHeight; ++y)
            streamPixels(frame.data() + std::size_t(y) * frameWidth, frameWidth,
                         screen + std::size_t(y) * frameWidth);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyWholeFrame)->Unit(benchmark::kMicrosecond);

// An 800 x 600 screen of 16 bits: the frame's rows packed. Streaming them gained nothing here.
void BM_PackWholeFrame(benchmark::State& state)
{
    const std::vector<std::uint32_t> frame = testFrame();
    TScreens screens(frameWidth / 2, frameHeight);  // as many bytes as 16-bit pixels
    for (auto _ : state)
    {
        auto* screen = reinterpret_cast<std::uint16_t*>(screens.next());
        for (int y = 0; y < frameHeight; ++y)
            packRgb565(frame.data() + std::size_t(y) * frameWidth, frameWidth,
                       screen + std::size_t(y) * frameWidth);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PackWholeFrame)->Unit(benchmark::kMicrosecond);

// A 640 x 480 screen: the frame scaled down by area average.
void BM_ScaleDownWholePicture(benchmark::State& state)
{
    const std::vector<std::uint32_t> frame = testFrame();
    TScreens screens(640, 480);
    const TBoxScaler scaler(frameWidth, frameHeight, 640, 480);
    for (auto _ : state)
    {
        scaler.scaleRows(frame.data(), screens.next(), 640 * 4, 0, 480);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleDownWholePicture)->Unit(benchmark::kMicrosecond);

// A frame of play as the canvas records the game's: a clear, the field's holes, the rails and
// bar, the ball and the score line, with the view moved down by scroll pixels and the ball by
// ballDrop.
TDrawList playFrame(const TPlayScene& scene, int scroll, float ballDrop,
                    std::vector<std::uint32_t>& pixels)
{
    const TGame& game = scene.t.game;
    const int view = int(game.scrollY) + scroll;
    TDrawList list(0xFFFFFF);
    TDrawCall call;
    call.shape = TShape::image;
    call.pen.mode = TBlendMode::alpha;
    call.pen.scaleX = call.pen.scaleY = imageScale;
    call.image = scene.t.assets.holeImage.get();
    call.imageSerial = call.image->serial.value();
    for (const THolePtr& hole : game.holes->holes())
    {
        call.x = float(hole->x);
        call.y = float(hole->y + view);
        list.add(call);
    }
    call.image = scene.t.assets.ballImage.get();
    call.imageSerial = call.image->serial.value();
    call.x = game.ballX;
    call.y = game.ballY + float(view) + ballDrop;
    const TDrawCall ball = call;

    const float yl = game.leftY + float(view), yr = game.rightY + float(view);
    call = {};
    call.shape = TShape::line;
    call.pen.lineWidth = 2.0f;
    list.add({TShape::line, call.pen, barLeftX, 0.0f, barLeftX, yl});
    list.add({TShape::line, call.pen, barRightX, 0.0f, barRightX, yr});
    call.pen.lineWidth = 4.0f;
    list.add({TShape::line, call.pen, barLeftX, yl, barRightX, yr});
    list.add(ball);
    call = {};
    call.shape = TShape::text;
    list.add(call, "Balls: 3");
    list.add(call, "Score: 0");
    list.draw(pixels.data(), frameWidth, frameHeight);
    return list;
}

// The areas a frame changed, from the draws alone: around every hole while the view scrolls,
// around the ball when only it moves (argument 1).
void BM_ChangedAreas(benchmark::State& state)
{
    const TPlayScene scene;
    std::vector<std::uint32_t> pixels(std::size_t(frameWidth) * frameHeight);
    const bool ballOnly = state.range(0) != 0;
    const TDrawList before = playFrame(scene, 0, 0.0f, pixels);
    const TDrawList after = playFrame(scene, ballOnly ? 0 : 1, 1.0f, pixels);
    TChangeMap changes(frameWidth, frameHeight);
    changes.take();
    std::size_t areas = 0;
    for (auto _ : state)
    {
        after.markChanges(before, changes);
        areas = changes.take().size();
        benchmark::ClobberMemory();
    }
    state.counters["areas"] = double(areas);
}
BENCHMARK(BM_ChangedAreas)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame drawn like the last one (the title panel): found so without looking at a pixel.
void BM_SameFrame(benchmark::State& state)
{
    const TPlayScene scene;
    std::vector<std::uint32_t> pixels(std::size_t(frameWidth) * frameHeight);
    const TDrawList before = playFrame(scene, 0, 0.0f, pixels);
    const TDrawList after = playFrame(scene, 0, 0.0f, pixels);
    for (auto _ : state)
        benchmark::DoNotOptimize(after.sameFrame(before));
}
BENCHMARK(BM_SameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
