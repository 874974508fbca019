// One buffer of the sound device, 1024 frames as the desktop opens it: what the audio
// thread's callback costs with nothing sounding, and with a knock and the bell together.
#include <platform/services/mixer.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int bufferFrames = 1024;

void silentBuffer(benchmark::State& state)
{
    TMixer mixer;
    mixer.allocateChannel();
    mixer.allocateChannel();
    std::vector<std::int16_t> out(bufferFrames * 2);
    for (auto _ : state)
    {
        mixer.mixInto(out.data(), bufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
}

void twoSoundsBuffer(benchmark::State& state)
{
    TMixer mixer;
    const TChannel edge = mixer.allocateChannel();
    const TChannel bell = mixer.allocateChannel();
    mixer.setChannelPan(edge, -0.5f);
    auto sound = std::make_shared<TSound>();
    sound->samples.assign(std::size_t(bufferFrames) * 2, 1000);
    std::vector<std::int16_t> out(bufferFrames * 2);
    for (auto _ : state)
    {
        mixer.playSound(sound, edge);
        mixer.playSound(sound, bell);
        mixer.mixInto(out.data(), bufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(silentBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(twoSoundsBuffer)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
