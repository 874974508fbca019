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
#include <vector>

// Where a draw wrote, for the clear that comes after it: columns [left, right) of the frame's
// rows in [band * rows, band * rows + rows).
struct TWrittenBox
{
    static constexpr int rows = 8;
    int band = 0;
    int left = 0, right = 0;
};

// width x height pixels, rows packed. Every write of a draw goes through row(), which widens
// touched and the box of the row's band of rows; where boxes is given, the boxes go there as
// the draw moves from band to band, and the last at finish().
struct TFrame
{
    std::uint32_t* pixels;
    int width;
    int height;
    std::vector<TWrittenBox>* boxes = nullptr;
    mutable TRowSpan touched{INT_MAX, INT_MIN};
    mutable TWrittenBox box{-1, INT_MAX, INT_MIN};  // the band written last, not yet added

    // Row y, to be written in columns [first, end) (none when end <= first).
    std::uint32_t* row(int y, int first, int end) const
    {
        touched.first = std::min(touched.first, y);
        touched.end = std::max(touched.end, y + 1);
        if (first < end)
        {
            if (y / TWrittenBox::rows != box.band)
                startBand(y / TWrittenBox::rows);
            box.left = std::min(box.left, first);
            box.right = std::max(box.right, end);
        }
        return pixels + std::size_t(y) * std::size_t(width);
    }

    // Adds the box of the band written last to boxes, and starts band's empty.
    void startBand(int band) const;
    // Adds the box of the band written last to boxes: at the end of the draw.
    void finish() const { startBand(-1); }
};

// The whole frame in colour.
void rasterFill(const TFrame& frame, std::uint32_t colour);
// The box's pixels in colour; the box must lie in the frame.
void rasterFillBox(const TFrame& frame, const TWrittenBox& box, std::uint32_t colour);
void rasterLine(const TFrame& frame, const TPen& pen, float x1, float y1, float x2, float y2);
void rasterOval(const TFrame& frame, const TPen& pen, float x, float y, float w, float h);
void rasterRect(const TFrame& frame, const TPen& pen, float x, float y, float w, float h);
void rasterImage(const TFrame& frame, const TPen& pen, const TImage* image, float x, float y);
void rasterText(const TFrame& frame, const TPen& pen, std::string_view text, float x, float y);
