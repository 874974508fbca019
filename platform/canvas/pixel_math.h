// platform/canvas/pixel_math.h
// The rasteriser's exact integer pixel arithmetic, and the test every draw makes of its
// coordinates, shared by raster.cpp and image_resampler.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

// x / 255 rounded to nearest, for x up to 255 * 255.
inline std::uint32_t div255(std::uint32_t x)
{
    return (x + 127) / 255;
}

// div255 of the two 16-bit lanes at bits 0 and 16, each up to 255 * 255.
inline std::uint32_t div255Lanes(std::uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// src premultiplied over dst: src + dst * (255 - a) / 255 per channel. A channel of src never
// exceeds its alpha, so no channel carries into the next.
inline void blendPremultiplied(std::uint32_t& dst, std::uint32_t src)
{
    const std::uint32_t inverse = 255 - (src >> 24);
    const std::uint32_t redBlue = div255Lanes((dst & 0x00FF00FFu) * inverse);
    const std::uint32_t green = div255Lanes(((dst >> 8) & 0xFFu) * inverse);
    dst = (src & 0x00FFFFFFu) + redBlue + (green << 8);
}

// colour * coverage + dst * (255 - coverage), over 255, per channel.
inline void blendCoverage(std::uint32_t& dst, std::uint32_t colour, std::uint32_t coverage)
{
    const std::uint32_t inverse = 255 - coverage;
    const std::uint32_t redBlue =
        div255Lanes((colour & 0x00FF00FFu) * coverage + (dst & 0x00FF00FFu) * inverse);
    const std::uint32_t green =
        div255Lanes(((colour >> 8) & 0xFFu) * coverage + ((dst >> 8) & 0xFFu) * inverse);
    dst = redBlue | green << 8;
}

inline bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}
