// platform/raster.h
// Drawing straight into a frame's pixels: the canvas's rasteriser, which replays its recorded
// draws. Every draw is clipped to the frame and keeps a note of the rows it wrote. Images are
// drawn by image_resampler.cpp, everything else by raster.cpp.
#pragma once

#include <platform/font.h>
#include <platform/image.h>
#include <platform/row_span.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// width x height pixels, rows packed. Every write goes through row(), which widens touched.
struct TFrame
{
    std::uint32_t* pixels;
    int width;
    int height;
    mutable TRowSpan touched{INT_MAX, INT_MIN};

    std::uint32_t* row(int y) const
    {
        touched.first = std::min(touched.first, y);
        touched.end = std::max(touched.end, y + 1);
        return pixels + std::size_t(y) * std::size_t(width);
    }
};

// The whole frame in colour.
void rasterFill(const TFrame& frame, std::uint32_t colour);
void rasterLine(const TFrame& frame, const TPen& pen, float x1, float y1, float x2, float y2);
void rasterOval(const TFrame& frame, const TPen& pen, float x, float y, float w, float h);
void rasterRect(const TFrame& frame, const TPen& pen, float x, float y, float w, float h);
void rasterImage(const TFrame& frame, const TPen& pen, const TImage* image, float x, float y);
void rasterText(const TFrame& frame, const TPen& pen, std::string_view text, float x, float y);
