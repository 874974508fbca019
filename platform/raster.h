// platform/raster.h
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

// width x height pixels, rows packed. Every write goes through row(), which widens touched and
// the columns [left, right) that the writes took.
struct TFrame
{
    std::uint32_t* pixels;
    int width;
    int height;
    mutable TRowSpan touched{INT_MAX, INT_MIN};
    mutable int left = INT_MAX;
    mutable int right = INT_MIN;

    // Row y, to be written in columns [first, end) (none when end <= first).
    std::uint32_t* row(int y, int first, int end) const
    {
        touched.first = std::min(touched.first, y);
        touched.end = std::max(touched.end, y + 1);
        if (first < end)
        {
            left = std::min(left, first);
            right = std::max(right, end);
        }
        return pixels + std::size_t(y) * std::size_t(width);
    }
};

// The whole frame in colour.
void rasterFill(const TFrame& frame, std::uint32_t colour);
// Rows rows, columns [left, right) of the frame in colour; the box must lie in the frame.
void rasterFillBox(const TFrame& frame, TRowSpan rows, int left, int right, std::uint32_t colour);
void rasterLine(const TFrame& frame, const TPen& pen, float x1, float y1, float x2, float y2);
void rasterOval(const TFrame& frame, const TPen& pen, float x, float y, float w, float h);
void rasterRect(const TFrame& frame, const TPen& pen, float x, float y, float w, float h);
void rasterImage(const TFrame& frame, const TPen& pen, const TImage* image, float x, float y);
void rasterText(const TFrame& frame, const TPen& pen, std::string_view text, float x, float y);
