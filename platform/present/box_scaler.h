// platform/present/box_scaler.h
// The picture scaled down onto a smaller screen by area average: target pixel (x, y) of a
// w x h target covers [x W / w, (x + 1) W / w) x [y H / h, (y + 1) H / h) of the W x H source,
// and each channel is the mean over that area, each source pixel weighed by how much of it is
// covered. A one-pixel stroke thus always shows, where picking one texel per target pixel
// drops whole rows and columns. Any sizes, though meant for scaling down.
//
// In 16-bit fixed point, the same to the bit with SSE2 and without: the weights along each
// axis sum to 65535, each source row's channels (shifted to 8.8) times their weights, the
// products' high 16 bits summed into a column's 8.8 sum, the same across the columns, and
// the result rounded to 8 bits. Within 0.55 of the exact mean per channel at up to four
// source pixels per target pixel each way (a 320 x 240 window); a flat area keeps its colour.
#pragma once

#include <platform/present/scaler.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class TBoxScaler : public TScaler
{
public:
    // vectorised: two target pixels at a time in SSE2 on x86-64; false, or elsewhere, one
    // channel at a time.
    TBoxScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
               bool vectorised = true);

    // Whole rows: a target pixel's sums take a row's sums across, made once per row.
    TArea targetArea(const TArea& source) const override;
    void scaleArea(const std::uint32_t* source, std::uint32_t* target, std::ptrdiff_t targetPitch,
                   const TArea& area) const override;

private:
    // The source pixels the target pixels cover along one axis, and how much of each: target
    // pixel t takes taps pixels from first[t], weighed by weights[t * taps] on (zero past the
    // ones it covers).
    struct TAxis
    {
        int taps = 0;  // the most any target pixel covers
        std::vector<int> first;
        std::vector<std::uint16_t> weights;
        // For the vectors: each row weight in all eight lanes; each pair of column weights of
        // target pixels 2i and 2i + 1, four lanes each.
        std::vector<std::uint16_t> lanes;
    };

    static TAxis makeAxis(int sourceSize, int targetSize);
    // Source rows to a target row's column sums, four 8.8 channels a pixel, from column from on.
    void sumColumns(const std::uint32_t* source, int targetRow, std::uint16_t* sums,
                    int from) const;
    void sumColumnsByVectors(const std::uint32_t* source, int targetRow, std::uint16_t* sums) const;
    // Column sums to a target row, from target pixel from on.
    void scaleAcross(const std::uint16_t* sums, std::uint32_t* out, int from) const;
    void scaleAcrossByVectors(const std::uint16_t* sums, std::uint32_t* out) const;

    int sourceWidth_;
    int sourceHeight_;
    int targetWidth_;
    int targetHeight_;
    bool vectorised_;
    TAxis columns_;
    TAxis rows_;
};
