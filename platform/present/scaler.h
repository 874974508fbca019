// platform/present/scaler.h
// The picture scaled onto the screen: by nearest texel where the screen is larger, by the
// average over each screen pixel's area where it is smaller, so that no thin stroke is lost.
#pragma once

#include <platform/row_span.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class TScaler
{
public:
    virtual ~TScaler() = default;

    // The target rows that show something of source rows [source.first, source.end): empty for
    // rows a smaller target skips. Adjacent source spans may share a target row.
    virtual TRowSpan targetRows(TRowSpan source) const = 0;
    // Writes target rows [first, end) of the target whose top-left pixel is at target, rows
    // targetPitch bytes apart; source has the source width of pixels per row. Writes nothing
    // outside those rows' target width of pixels, and is done with them on return.
    virtual void scaleRows(const std::uint32_t* source, std::uint32_t* target,
                           std::ptrdiff_t targetPitch, int first, int end) const = 0;
};

// The nearest scaler where the target is at least the source's size both ways, else the
// area average.
std::unique_ptr<TScaler> makeScaler(int sourceWidth, int sourceHeight, int targetWidth,
                                    int targetHeight);
