// The present path's own work for a 1920 x 1080 desktop, where the 800 x 600 frame fills a
// 1440 x 1080 letterbox: scaling the frame, and finding the rows that changed.
#include <platform/frame_changes.h>
#include <platform/nearest_scaler.h>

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

// The whole picture, as every frame of play needs it (the view scrolls): with AVX2 where the
// CPU has it (argument 1), and with a source column looked up per target pixel as before (0).
void BM_ScaleWholePicture(benchmark::State& state)
{
    const std::vector<std::uint32_t> frame = testFrame();
    std::vector<std::uint32_t> screen(std::size_t(screenWidth) * pictureHeight);
    const TNearestScaler scaler(frameWidth, frameHeight, pictureWidth, pictureHeight,
                                state.range(0) != 0);
    for (auto _ : state)
    {
        scaler.scaleRows(frame.data(), screen.data() + 240, screenWidth * 4, 0, pictureHeight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleWholePicture)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A frame like the last one (the title panel): every row read in full, nothing found.
void BM_CompareUnchangedFrame(benchmark::State& state)
{
    const std::vector<std::uint32_t> frame = testFrame();
    TFrameChanges changes(frameWidth, frameHeight);
    changes.compare(frame.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(changes.compare(frame.data()).size());
}
BENCHMARK(BM_CompareUnchangedFrame)->Unit(benchmark::kMicrosecond);

// Every row changed from its first pixel (play, scrolling): each row copied for next time.
void BM_CompareChangedFrame(benchmark::State& state)
{
    std::vector<std::uint32_t> frames[2] = {testFrame(), testFrame()};
    for (std::uint32_t& pixel : frames[1])
        pixel ^= 1;
    TFrameChanges changes(frameWidth, frameHeight);
    int which = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(changes.compare(frames[which].data()).size());
        which ^= 1;
    }
}
BENCHMARK(BM_CompareChangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
