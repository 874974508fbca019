// platform/sound.h
// A sound ready to mix: converted once, at load, to the mixer's format.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct TSound
{
    int rate = 0;                       // frames per second, the mixer's rate
    std::vector<std::int16_t> samples;  // interleaved stereo: left, right, left, ...
    int frames() const { return int(samples.size() / 2); }
};

// Const: the audio thread reads a sound while the game thread holds it.
using TSoundPtr = std::shared_ptr<const TSound>;

// A channel handle. 0 is the null channel: playSound on it uses a fresh one.
using TChannel = int;
constexpr TChannel noChannel = 0;
