// platform/image.h
// A decoded picture and the pixel-exact overlap test the game decides drops with.
#pragma once

#include <platform/serial_number.h>

#include <cstdint>
#include <memory>
#include <vector>

// The canvas's private memo of an image: premultiplied texels and the last few resampled
// copies. Defined in image_resampler.cpp.
struct TImageDrawCache;

// The memo as an image holds it. A copy (or an assignment) starts without one, so a copy may
// still be changed before it is first drawn.
struct TImageDrawMemo
{
    TImageDrawMemo() = default;
    TImageDrawMemo(const TImageDrawMemo&) {}
    TImageDrawMemo& operator=(const TImageDrawMemo&)
    {
        cache.reset();
        return *this;
    }

    std::shared_ptr<TImageDrawCache> cache;
};

// 8-bit straight (not premultiplied) colour, one 0xAARRGGBB word per pixel, rows top down.
// An image does not change once it has been drawn: the first draw premultiplies its pixels
// and later draws reuse that and their resampled copies without looking at the pixels again.
struct TImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // The point of the image that lands on the drawing position (and that scaling is about).
    float handleX = 0.0f;
    float handleY = 0.0f;
    // Filled by the canvas on the first draw. Not safe to draw the same image from two threads
    // at once.
    mutable TImageDrawMemo drawMemo;
    // What the canvas tells this image apart from others by, between frames.
    TSerialNumber serial;

    std::uint8_t alphaAt(int x, int y) const { return pixels[std::size_t(y) * width + x] >> 24; }
};

// How images are shared once made: read-only, so nothing can change one the canvas has drawn.
using TImagePtr = std::shared_ptr<const TImage>;

// Handle = (width * 0.5, height * 0.5).
void centreImageHandle(TImage& image);

// 1 when some covered pixel is solid (alpha >= 128) in both images. Each image is laid with
// its handle on its integer position and scaled by (scaleX, scaleY); its rectangle covers
// columns truncate(X0) .. truncate(X1) - 1 (likewise rows), and covered pixel c shows texel
// floor(W * (c - truncate(X0) + 0.5) / C). Works on the images' own pixels, not on a frame.
bool imagesOverlap(const TImage& a, int ax, int ay, const TImage& b, int bx, int by,
                   float scaleX = 1.0f, float scaleY = 1.0f);
