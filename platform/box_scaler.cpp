// platform/box_scaler.cpp
#include <platform/box_scaler.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

constexpr int weightBits = 16;     // each axis's weights sum to 1 << weightBits
constexpr int columnFraction = 8;  // bits below the channel in a column's sum
constexpr int channels = 3;

// Four pixels' channel values at a time in vector extensions (SSE2 on x86-64): the column
// sums are most of the work.
constexpr int lanes = 4;
using TLanes = std::uint32_t __attribute__((vector_size(lanes * sizeof(std::uint32_t))));

TLanes loadLanes(const std::uint32_t* from)
{
    TLanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

void storeLanes(std::uint32_t* to, TLanes v)
{
    std::memcpy(to, &v, sizeof v);
}

}  // namespace

TBoxScaler::TAxis TBoxScaler::makeAxis(int sourceSize, int targetSize)
{
    // In units of 1 / (sourceSize * targetSize) of the whole: source pixel i covers
    // [i T, (i + 1) T), target pixel t covers [t S, (t + 1) S).
    const std::int64_t S = sourceSize, T = targetSize;
    TAxis axis;
    for (std::int64_t t = 0; t < T; ++t)
    {
        const std::int64_t low = t * S, high = (t + 1) * S;
        TTaps taps{int(low / T), int((high - 1) / T - low / T + 1), int(axis.weights.size())};
        // Weights rounded from the running sum of the overlaps, so that they add up to the
        // whole exactly and no partial sum is off by more than half a step.
        std::int64_t covered = 0, given = 0;
        for (std::int64_t i = taps.first; i < taps.first + taps.count; ++i)
        {
            covered += std::min((i + 1) * T, high) - std::max(i * T, low);
            const std::int64_t upTo = ((covered << weightBits) + S / 2) / S;
            axis.weights.push_back(std::uint32_t(upTo - given));
            given = upTo;
        }
        axis.taps.push_back(taps);
    }
    return axis;
}

TBoxScaler::TBoxScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight),
      columns_(makeAxis(sourceWidth, targetWidth)),
      rows_(makeAxis(sourceHeight, targetHeight))
{
}

TRowSpan TBoxScaler::targetRows(TRowSpan source) const
{
    if (source.first >= source.end)
        return {0, 0};
    // Target row t covers source rows [t H / h, (t + 1) H / h).
    const std::int64_t H = sourceHeight_, h = targetHeight_;
    const int first = int(source.first * h / H);
    const int end = int((source.end * h + H - 1) / H);
    return {first, std::min(end, targetHeight_)};
}

void TBoxScaler::scaleRows(const std::uint32_t* source, std::uint32_t* target,
                           std::ptrdiff_t targetPitch, int first, int end) const
{
    // A target row's column sums, one plane per channel (blue, green, red), in 8.8 fixed point,
    // padded to whole vectors.
    const int padded = (sourceWidth_ + lanes - 1) / lanes * lanes;
    std::vector<std::uint32_t> sums(std::size_t(channels) * std::size_t(padded));
    std::vector<std::uint32_t> lastRow(std::size_t(padded), 0);
    auto* row = reinterpret_cast<std::uint8_t*>(target) + first * targetPitch;
    for (int y = first; y < end; ++y, row += targetPitch)
    {
        std::fill(sums.begin(), sums.end(), 0);
        const TTaps& down = rows_.taps[std::size_t(y)];
        for (int k = 0; k < down.count; ++k)
        {
            const std::uint32_t weight = rows_.weights[std::size_t(down.weightsAt + k)];
            const std::uint32_t* in = source + std::ptrdiff_t(down.first + k) * sourceWidth_;
            // The last partial vector from a copy, so as not to read past the source.
            std::copy(in + (sourceWidth_ / lanes) * lanes, in + sourceWidth_,
                      lastRow.begin() + (sourceWidth_ / lanes) * lanes);
            for (int x = 0; x < padded; x += lanes)
            {
                const TLanes p =
                    loadLanes(x + lanes <= sourceWidth_ ? in + x : &lastRow[std::size_t(x)]);
                for (int c = 0; c < channels; ++c)
                {
                    std::uint32_t* sum = sums.data() + std::size_t(c) * std::size_t(padded) + x;
                    storeLanes(sum, loadLanes(sum) + ((p >> (8 * c)) & 0xFF) * weight);
                }
            }
        }
        for (std::uint32_t& sum : sums)
            sum =
                (sum + (1u << (weightBits - columnFraction - 1))) >> (weightBits - columnFraction);

        auto* out = reinterpret_cast<std::uint32_t*>(row);
        constexpr int shift = weightBits + columnFraction;
        for (int x = 0; x < targetWidth_; ++x)
        {
            const TTaps& across = columns_.taps[std::size_t(x)];
            const std::uint32_t* weights = columns_.weights.data() + across.weightsAt;
            std::uint32_t pixel = 0;
            for (int c = 0; c < channels; ++c)
            {
                const std::uint32_t* sum =
                    sums.data() + std::size_t(c) * std::size_t(padded) + across.first;
                std::uint32_t value = 1u << (shift - 1);
                for (int k = 0; k < across.count; ++k)
                    value += weights[k] * sum[k];
                pixel |= (value >> shift) << (8 * c);
            }
            out[x] = pixel;
        }
    }
}
