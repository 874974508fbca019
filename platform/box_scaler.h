// platform/box_scaler.h
// The picture scaled down onto a smaller screen by area average: target pixel (x, y) of a
// w x h target covers [x W / w, (x + 1) W / w) x [y H / h, (y + 1) H / h) of the W x H source,
// and each channel is the mean over that area, each source pixel weighed by how much of it is
// covered. A one-pixel stroke thus always shows, where picking one texel per target pixel
// drops whole rows and columns. Within 0.51 of the exact mean per channel (weights of 1/65536,
// an 8.8 fixed-point column sum); a flat area keeps its colour exactly. Any sizes, though meant for
// scaling down.
#pragma once

#include <platform/scaler.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class TBoxScaler : public TScaler
{
public:
    TBoxScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    TRowSpan targetRows(TRowSpan source) const override;
    void scaleRows(const std::uint32_t* source, std::uint32_t* target, std::ptrdiff_t targetPitch,
                   int first, int end) const override;

private:
    // The source pixels one target pixel covers along one axis, with their weights.
    struct TTaps
    {
        int first;      // source index
        int count;      // of source pixels
        int weightsAt;  // in weights: count of them, summing to 65536
    };
    struct TAxis
    {
        std::vector<TTaps> taps;  // per target index
        std::vector<std::uint32_t> weights;
    };

    static TAxis makeAxis(int sourceSize, int targetSize);

    int sourceWidth_;
    int sourceHeight_;
    int targetWidth_;
    int targetHeight_;
    TAxis columns_;
    TAxis rows_;
};
