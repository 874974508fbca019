// platform/present/rgb565.h
// A 16-bit screen's pixels: the canvas's 0x00RRGGBB packed to 5-6-5 bits by dropping the low
// bits of each channel, the rule SDL's own 32-to-16-bit blit follows (checked over all 2^24
// colours), at a fraction of its cost.
#pragma once

#include <cstdint>

constexpr std::uint16_t rgb565(std::uint32_t pixel)
{
    return std::uint16_t(((pixel >> 8) & 0xF800) | ((pixel >> 5) & 0x07E0) |
                         ((pixel >> 3) & 0x001F));
}

// count pixels of source to target.
void packRgb565(const std::uint32_t* source, int count, std::uint16_t* target);
