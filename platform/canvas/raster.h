// platform/canvas/raster.h
// Drawing straight into a frame's pixels: the canvas's rasteriser, which replays its recorded
// draws. Every draw is clipped to the frame and keeps a note of the rows it wrote. Images are
// drawn by image_resampler.cpp, everything else by raster.cpp.
#pragma once

#include <platform/font.h>
#include <platform/image.h>
#include <platform/pen.h>
#include <platform/row_span.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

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
