// platform/nearest_scaler.cpp
#include <platform/nearest_scaler.h>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{

// Scaling up, eight target pixels never span more than eight source pixels: one load, one
// permutation and one store make them. 0.12-0.17 ms of CPU for the 1440 x 1080 picture
// against 0.35-0.51 with a lookup per pixel, on this game's machine kind.
constexpr int groupWidth = 8;  // an AVX2 register of pixels

bool hasAvx2()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Maps the centre of a target pixel to a source pixel: floor((2t + 1) * S / (2T)), computed in 64
// bits so the product cannot overflow. For target 3 of 4 over a source of 2, (7 * 2) / 8 = 1.
int sampled(int target, int targetSize, int sourceSize)
{
    return int((2 * std::int64_t(target) + 1) * sourceSize / (2 * std::int64_t(targetSize)));
}

}  // namespace

TNearestScaler::TNearestScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                               bool vectorised)
    : sourceWidth_(sourceWidth),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight),
      rowSource_(std::size_t(targetHeight)),
      rowStart_(std::size_t(sourceHeight) + 1),
      columns_(std::size_t(targetWidth))
{
    for (int y = 0; y < targetHeight; ++y)
        rowSource_[std::size_t(y)] = sampled(y, targetHeight, sourceHeight);
    // rowStart_[r] is the first target row whose source row is at least r, and
    // rowStart_[sourceHeight] equals targetHeight. This works because rowSource_ never decreases.
    // For a source of 2 rows and a target of 4, rowSource_ is 0,0,1,1 and rowStart_ is 0,2,4.
    for (int r = 0, y = 0; r <= sourceHeight; ++r)
    {
        while (y < targetHeight && rowSource_[std::size_t(y)] < r)
            ++y;
        rowStart_[std::size_t(r)] = y;
    }
    for (int x = 0; x < targetWidth; ++x)
        columns_[std::size_t(x)] = sampled(x, targetWidth, sourceWidth);
    // The group path needs vectorised, AVX2 at run time, and at least eight source pixels for its
    // load. Otherwise groups_ stays empty and every pixel is looked up.
    if (!vectorised || !hasAvx2() || sourceWidth < groupWidth)
        return;
    const int groups = targetWidth / groupWidth;
    for (int g = 0; g < groups; ++g)
    {
        TGroup group;
        const int* columns = columns_.data() + g * groupWidth;
        // base is clamped so that the eight-pixel load starting at base stays inside the source
        // row. The lanes are then offsets within that load.
        group.base = std::min(columns[0], sourceWidth - groupWidth);
        for (int i = 0; i < groupWidth; ++i)
        {
            group.lanes[i] = columns[i] - group.base;
            // A lane of 8 or more means these eight target pixels reach past eight source pixels,
            // as happens when scaling down. groups_ is emptied, so every row falls back to lookup.
            if (group.lanes[i] >= groupWidth)
            {
                groups_.clear();  // scaling down: by lookup
                return;
            }
        }
        groups_.push_back(group);
    }
}

#if defined(__x86_64__)
// Each group makes eight pixels from one unaligned load of in[base .. base + 7] and one permute by
// its lanes. The fewer than eight pixels after the last whole group are looked up one by one.
__attribute__((target("avx2"))) void TNearestScaler::scaleRowByGroups(const std::uint32_t* in,
                                                                      std::uint32_t* out) const
{
    for (const TGroup& group : groups_)
    {
        const __m256i pixels =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + group.base));
        const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.lanes));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_permutevar8x32_epi32(pixels, lanes));
        out += groupWidth;
    }
    for (int x = int(groups_.size()) * groupWidth; x < targetWidth_; ++x)
        *out++ = in[columns_[std::size_t(x)]];
}
#else
void TNearestScaler::scaleRowByGroups(const std::uint32_t*, std::uint32_t*) const {}
#endif

void TNearestScaler::scaleRow(const std::uint32_t* in, std::uint32_t* out) const
{
    // groups_ is non-empty only when the constructor found that every group fits in one load.
    if (!groups_.empty())
    {
        scaleRowByGroups(in, out);
        return;
    }
    for (int x = 0; x < targetWidth_; ++x)
        out[x] = in[columns_[std::size_t(x)]];
}

// Writes target rows [first, end). targetPitch is in bytes, so padded rows work.
void TNearestScaler::scaleRows(const std::uint32_t* source, std::uint32_t* target,
                               std::ptrdiff_t targetPitch, int first, int end) const
{
    auto* row = reinterpret_cast<std::uint8_t*>(target) + first * targetPitch;
    for (int y = first; y < end; ++y, row += targetPitch)
    {
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        // Copying the row above requires y > first, because that row lies outside this call's
        // range and may not have been written yet.
        const int sourceRow = rowSource_[std::size_t(y)];
        // A row that samples the same source row as the one above is a copy of it.
        if (y > first && sourceRow == rowSource_[std::size_t(y) - 1])
            std::memcpy(out, row - targetPitch, std::size_t(targetWidth_) * sizeof *out);
        else
            scaleRow(source + std::ptrdiff_t(sourceRow) * sourceWidth_, out);
    }
}
