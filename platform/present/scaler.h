// platform/present/scaler.h
// The picture scaled onto the screen: by nearest texel where the screen is larger, by the
// average over each screen pixel's area where it is smaller, so that no thin stroke is lost.
#pragma once

#include <platform/area.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

class TScaler
{
public:
    virtual ~TScaler() = default;

    // The target area that shows something of source's pixels: empty where a smaller target
    // shows none of its rows. Areas side by side in the source may share target pixels.
    virtual TArea targetArea(const TArea& source) const = 0;
    // Writes area of the target whose top-left pixel is at target, rows targetPitch bytes
    // apart; source has the source width of pixels per row. Columns past the target's width
    // are left out; a scaler may write more columns of the area's rows, as the picture shows
    // them, but nothing outside those rows' target width of pixels. Done with them on return.
    virtual void scaleArea(const std::uint32_t* source, std::uint32_t* target,
                           std::ptrdiff_t targetPitch, const TArea& area) const = 0;
    // The whole of target rows [first, end).
    void scaleRows(const std::uint32_t* source, std::uint32_t* target, std::ptrdiff_t targetPitch,
                   int first, int end) const
    {
        scaleArea(source, target, targetPitch, {{first, end}, 0, INT_MAX});
    }
};

// The nearest scaler where the target is at least the source's size both ways, else the
// area average.
std::unique_ptr<TScaler> makeScaler(int sourceWidth, int sourceHeight, int targetWidth,
                                    int targetHeight);
