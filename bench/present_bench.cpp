// The present path's own work for a 1920 x 1080 desktop, where the 800 x 600 frame fills a
// 1440 x 1080 letterbox: scaling the frame, and finding the areas that changed. Also the copy
// an 800 x 600 screen takes instead, and a 640 x 480 screen's scaling down.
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

std::vector<std::uint32_t> testFrame()
{
    std::vector<std::uint32_t> frame(std::size_t(frameWidth) * frameHeight);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
    return frame;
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
// CPU has it (argument 1), and with a source column looked up per target pixel (0). On this
// game's machine kind about 0.56 ms against 1.6; ordinary stores in place of the streamed
// ones took 1.03.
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

// A frame of play as the canvas records it: a clear, a field of 32 x 32 holes scrolled by
// scroll pixels, the rails and bar, the ball at ballY and the score line.
TDrawList playFrame(const TImage& hole, int scroll, float ballY, std::vector<std::uint32_t>& pixels)
{
    TDrawList list(0xFFFFFF);
    TDrawCall call;
    call.shape = TShape::image;
    call.image = &hole;
    for (int y = -40; y < 600; y += 50)
        for (int x = 130; x < 680; x += 60)
        {
            call.x = float(x);
            call.y = float(y + scroll);
            list.add(call);
        }
    call = {};
    call.shape = TShape::line;
    call.pen.lineWidth = 2.0f;
    for (const float x : {100.0f, 700.0f})
    {
        call.x = call.w = x;
        call.y = 0.0f;
        call.h = 500.0f;
        list.add(call);
    }
    call.pen.lineWidth = 4.0f;
    call = {TShape::line, call.pen, 100.0f, 460.0f, 700.0f, 540.0f};
    list.add(call);
    call = {};
    call.shape = TShape::image;
    call.image = &hole;
    call.x = 650.0f;
    call.y = ballY;
    list.add(call);
    call = {};
    call.shape = TShape::text;
    list.add(call, "Balls: 3");
    list.add(call, "Score: 0");
    list.draw(pixels.data(), frameWidth, frameHeight);
    return list;
}

TImage holeImage()
{
    TImage hole;
    hole.width = hole.height = 32;
    hole.pixels.assign(32 * 32, 0xFF202020);
    return hole;
}

// The areas a frame changed, from the draws alone: around every hole while the view scrolls,
// around the ball when only it moves (argument 1).
void BM_ChangedAreas(benchmark::State& state)
{
    const TImage hole = holeImage();
    std::vector<std::uint32_t> pixels(std::size_t(frameWidth) * frameHeight);
    const bool ballOnly = state.range(0) != 0;
    const TDrawList before = playFrame(hole, 0, 480.0f, pixels);
    const TDrawList after = playFrame(hole, ballOnly ? 0 : 1, 481.0f, pixels);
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
    const TImage hole = holeImage();
    std::vector<std::uint32_t> pixels(std::size_t(frameWidth) * frameHeight);
    const TDrawList before = playFrame(hole, 0, 480.0f, pixels);
    const TDrawList after = playFrame(hole, 0, 480.0f, pixels);
    for (auto _ : state)
        benchmark::DoNotOptimize(after.sameFrame(before));
}
BENCHMARK(BM_SameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
