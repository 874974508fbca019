// tests/fuzz/wav_fuzz.cpp
// Any bytes through the WAV decoder at the two mix rates sound devices give us, so the
// resampler runs on whatever rate the file claims.
#include <platform/formats/wav_file.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr int mixRates[] = {48000, 44100};
constexpr int maxSeconds = 60;

// A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "wav_fuzz: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (int mixRate : mixRates)
    {
        std::string error;
        const TSoundPtr sound = decodeWav(data, size, mixRate, error);
        if (!sound)
        {
            require(!error.empty(), "failed without a reason");
            continue;
        }
        require(error.empty(), "succeeded but left a reason");
        require(sound->rate == mixRate, "not converted to the mix rate");
        require(sound->samples.size() % 2 == 0, "half a stereo frame");
        require(sound->frames() <= maxSeconds * mixRate, "longer than the cap");
    }
    return 0;
}
