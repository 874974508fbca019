// platform/pen.h
// The canvas's drawing state: the blend mode and the rest of what setDrawColor, setBlendMode,
// setDrawScale, setLineWidth and setTextFont set, carried by every draw to the rasteriser.
#pragma once

#include <cstdint>

class TFont;

enum class TBlendMode
{
    masked = 1,  // only source alpha >= 128 is drawn, opaque
    alpha = 3,   // src * a + dst * (1 - a)
};

// The drawing state a draw is made with.
struct TPen
{
    std::uint32_t colour = 0xFFFFFF;  // 0x00RRGGBB
    TBlendMode mode = TBlendMode::masked;
    float scaleX = 1.0f, scaleY = 1.0f;
    float lineWidth = 1.0f;
    const TFont* font = nullptr;  // null: the built-in font
};
