// platform/present/box_scaler.cpp
#include <platform/present/box_scaler.h>

#include <algorithm>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace
{

constexpr std::int64_t wholeWeight = 0xFFFF;  // along each axis, so that each weight fits
constexpr int channels = 4;                   // blue, green, red and the unused top byte
// Only blue, green and red reach the target; both paths write its top byte as 0.
constexpr int visibleChannels = 3;
#if defined(__x86_64__)
constexpr bool hasSse2 = true;
#else
constexpr bool hasSse2 = false;
#endif

// (a * b) >> 16, SSE2's unsigned high multiply.
std::uint16_t high(std::uint32_t a, std::uint32_t b)
{
    // a is at most 0xFF00, either a channel shifted to 8.8 or a column sum, and b is at most
    // 0xFFFF, so the product fits in 32 bits before the shift.
    return std::uint16_t((a * b) >> 16);
}

std::uint32_t channelOf(std::uint32_t pixel, int c)
{
    return (pixel >> (8 * c)) & 0xFF;
}

}  // namespace

TBoxScaler::TAxis TBoxScaler::makeAxis(int sourceSize, int targetSize)
{
    // In units of 1 / (sourceSize * targetSize) of the whole: source pixel i covers
    // [i T, (i + 1) T), target pixel t covers [t S, (t + 1) S).
    const std::int64_t S = sourceSize, T = targetSize;
    TAxis axis;
    for (std::int64_t t = 0; t < T; ++t)
        axis.taps = std::max(axis.taps, int(((t + 1) * S - 1) / T - t * S / T + 1));
    for (std::int64_t t = 0; t < T; ++t)
    {
        const std::int64_t low = t * S, high = (t + 1) * S;
        const std::int64_t first = low / T, last = (high - 1) / T;
        axis.first.push_back(int(first));
        // Rounded from the running sum of the overlaps, so that the weights add up to the
        // whole exactly and no partial sum is off by more than half a step.
        std::int64_t covered = 0, given = 0;
        for (std::int64_t i = first; i < first + axis.taps; ++i)
        {
            if (i <= last)
                covered += std::min((i + 1) * T, high) - std::max(i * T, low);
            // With S = 5 and T = 2, target pixel 0 covers 2, 2 and 1 units of pixels 0 to 2. upTo
            // runs 26214, 52428, 65535, so the weights are 26214, 26214 and 13107. covered always
            // ends at S, so the last upTo is 65535, and taps past last repeat it and get weight 0.
            const std::int64_t upTo = (covered * wholeWeight + S / 2) / S;
            axis.weights.push_back(std::uint16_t(upTo - given));
            given = upTo;
        }
    }
    return axis;
}

TBoxScaler::TBoxScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                       bool vectorised)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight),
      vectorised_(vectorised && hasSse2),
      columns_(makeAxis(sourceWidth, targetWidth)),
      rows_(makeAxis(sourceHeight, targetHeight))
{
    // Without vectors the lanes stay empty; only the vector paths read them.
    if (!vectorised_)
        return;
    // One 8-lane copy per row weight, so row weight k of target row t is the 16-byte vector at t *
    // taps + k.
    for (const std::uint16_t weight : rows_.weights)
        rows_.lanes.insert(rows_.lanes.end(), 2 * channels, weight);
    const std::size_t taps = std::size_t(columns_.taps);
    // Pairs only: with an odd target width the last pixel gets no lanes and scaleAcross does it.
    // Entry x / 2 * taps + k holds pixel x's weight in the low four lanes and x + 1's in the high
    // four.
    for (std::size_t x = 0; x + 1 < std::size_t(targetWidth); x += 2)
        for (std::size_t k = 0; k < taps; ++k)
        {
            columns_.lanes.insert(columns_.lanes.end(), channels, columns_.weights[x * taps + k]);
            columns_.lanes.insert(columns_.lanes.end(), channels,
                                  columns_.weights[(x + 1) * taps + k]);
        }
}

TArea TBoxScaler::targetArea(const TArea& source) const
{
    // An empty source area touches no target row.
    if (source.rows.first >= source.rows.end || source.left >= source.right)
        return {};
    // Target row t covers source rows [t H / h, (t + 1) H / h).
    const std::int64_t H = sourceHeight_, h = targetHeight_;
    const int first = int(source.rows.first * h / H);
    // first rounds down and end rounds up, so every target row overlapping the source rows is
    // included. With H = 480 and h = 240, source rows [3, 5) give target rows [1, 3), which cover
    // source rows 2 to 5.
    const int end = int((source.rows.end * h + H - 1) / H);
    return {{first, std::min(end, targetHeight_)}, 0, targetWidth_};
}

void TBoxScaler::sumColumns(const std::uint32_t* source, int targetRow, std::uint16_t* sums,
                            int from) const
{
    // sums[x * 4 + c] becomes the 8.8 weighted sum of channel c in source column x down this
    // target row's source rows. The unused top byte is summed too, keeping the layout the vector
    // path writes.
    const int firstRow = rows_.first[std::size_t(targetRow)];
    const std::uint16_t* weights = rows_.weights.data() + std::size_t(targetRow) * rows_.taps;
    for (int x = from; x < sourceWidth_; ++x)
    {
        for (int c = 0; c < channels; ++c)
        {
            std::uint16_t sum = 0;
            // Taps below the last source row are skipped rather than read; their weights are 0, so
            // the sum is unchanged.
            for (int k = 0; k < rows_.taps && firstRow + k < sourceHeight_; ++k)
            {
                const std::uint32_t pixel = source[std::ptrdiff_t(firstRow + k) * sourceWidth_ + x];
                // Each product is truncated before it is added, as _mm_mulhi_epu16 does, which
                // keeps both paths equal to the bit. The truncations keep the sum at most 0xFF00.
                sum = std::uint16_t(sum + high(channelOf(pixel, c) << 8, weights[k]));
            }
            sums[std::size_t(x) * channels + std::size_t(c)] = sum;
        }
    }
}

void TBoxScaler::scaleAcross(const std::uint16_t* sums, std::uint32_t* out, int from) const
{
    for (int x = from; x < targetWidth_; ++x)
    {
        // first[x] + taps may reach past the source width. Those columns of sums were zeroed in
        // scaleArea and are never written, and their weights are 0.
        const std::uint16_t* in = sums + std::size_t(columns_.first[std::size_t(x)]) * channels;
        const std::uint16_t* weights = columns_.weights.data() + std::size_t(x) * columns_.taps;
        std::uint32_t pixel = 0;
        for (int c = 0; c < visibleChannels; ++c)
        {
            std::uint16_t sum = 0;
            for (int k = 0; k < columns_.taps; ++k)
                sum = std::uint16_t(
                    sum + high(in[std::size_t(k) * channels + std::size_t(c)], weights[k]));
            // Adding 0x80 rounds the 8.8 sum to the nearest 8-bit value. The sum stays below
            // 0xFF00, so the result never passes 0xFF.
            pixel |= std::uint32_t((sum + 0x80) >> 8) << (8 * c);
        }
        out[x] = pixel;
    }
}

#if defined(__x86_64__)
// Four source pixels a step, their channels as eight 8.8 values in each of two registers.
void TBoxScaler::sumColumnsByVectors(const std::uint32_t* source, int targetRow,
                                     std::uint16_t* sums) const
{
    constexpr int step = 4;
    const int firstRow = rows_.first[std::size_t(targetRow)];
    const auto* weights = reinterpret_cast<const __m128i*>(rows_.lanes.data()) +
                          std::size_t(targetRow) * std::size_t(rows_.taps);
    // Clamped to the source's bottom row, as the plain loop does.
    const int taps = std::min(rows_.taps, sourceHeight_ - firstRow);
    const __m128i zero = _mm_setzero_si128();
    // The largest multiple of four columns; the rest go through sumColumns.
    const int whole = sourceWidth_ / step * step;
    for (int x = 0; x < whole; x += step)
    {
        __m128i low = zero, high = zero;
        for (int k = 0; k < taps; ++k)
        {
            const __m128i weight = _mm_loadu_si128(weights + k);
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                source + std::ptrdiff_t(firstRow + k) * sourceWidth_ + x));
            // Unpacking with zero as the low byte turns each channel byte into byte << 8, the
            // plain loop's 8.8 value. low holds pixels x and x + 1 and high holds x + 2 and x + 3,
            // four channels each, the same layout as sums.
            low = _mm_add_epi16(low, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, pixels), weight));
            high = _mm_add_epi16(high, _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, pixels), weight));
        }
        auto* out = reinterpret_cast<__m128i*>(sums + std::size_t(x) * channels);
        _mm_storeu_si128(out, low);
        _mm_storeu_si128(out + 1, high);
    }
    sumColumns(source, targetRow, sums, whole);  // the last few as the plain loop does them
}

// Two target pixels a step, one in each half of a register.
void TBoxScaler::scaleAcrossByVectors(const std::uint16_t* sums, std::uint32_t* out) const
{
    const __m128i rounding = _mm_set1_epi16(0x80);
    const __m128i visible = _mm_set1_epi32(0x00FFFFFF);
    const int taps = columns_.taps;
    int x = 0;
    for (; x + 2 <= targetWidth_; x += 2)
    {
        const std::uint16_t* a = sums + std::size_t(columns_.first[std::size_t(x)]) * channels;
        const std::uint16_t* b = sums + std::size_t(columns_.first[std::size_t(x) + 1]) * channels;
        const auto* weights =
            reinterpret_cast<const __m128i*>(columns_.lanes.data()) + std::size_t(x / 2 * taps);
        __m128i sum = _mm_setzero_si128();
        for (int k = 0; k < taps; ++k)
        {
            // Channels of source column first[x] + k go in the low half, and those of first[x + 1]
            // + k in the high half, lining up with the pair's lanes.
            const __m128i in = _mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + k * channels)),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + k * channels)));
            sum = _mm_add_epi16(sum, _mm_mulhi_epu16(in, _mm_loadu_si128(weights + k)));
        }
        const __m128i rounded = _mm_srli_epi16(_mm_add_epi16(sum, rounding), 8);
        // packus turns the eight 16-bit channels into bytes, whose low eight are pixels x and x +
        // 1. The mask zeroes the top byte as scaleAcross does, and storel writes only those two
        // pixels.
        const __m128i pixels = _mm_and_si128(_mm_packus_epi16(rounded, rounded), visible);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), pixels);
    }
    scaleAcross(sums, out, x);  // an odd last one as the plain loop does it
}
#else
// vectorised_ is false wherever hasSse2 is, so scaleArea never calls these.
void TBoxScaler::sumColumnsByVectors(const std::uint32_t*, int, std::uint16_t*) const {}
void TBoxScaler::scaleAcrossByVectors(const std::uint16_t*, std::uint32_t*) const {}
#endif

void TBoxScaler::scaleArea(const std::uint32_t* source, std::uint32_t* target,
                           std::ptrdiff_t targetPitch, const TArea& area) const
{
    // Rows are clamped to the target. The columns only decide whether anything is done, since each
    // row is written across its whole width.
    const int first = std::max(area.rows.first, 0), end = std::min(area.rows.end, targetHeight_);
    if (std::max(area.left, 0) >= std::min(area.right, targetWidth_))
        return;
    // A target row's column sums, with room for a last target pixel's taps past the edge
    // (weighed 0).
    std::vector<std::uint16_t> sums(std::size_t(sourceWidth_ + columns_.taps) * channels, 0);
    // targetPitch is in bytes, so the row pointer steps as bytes.
    auto* row = reinterpret_cast<std::uint8_t*>(target) + first * targetPitch;
    for (int y = first; y < end; ++y, row += targetPitch)
    {
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        if (vectorised_)
        {
            sumColumnsByVectors(source, y, sums.data());
            scaleAcrossByVectors(sums.data(), out);
        }
        else
        {
            sumColumns(source, y, sums.data(), 0);
            scaleAcross(sums.data(), out, 0);
        }
    }
}
