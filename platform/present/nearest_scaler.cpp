// platform/present/nearest_scaler.cpp
#include <platform/present/nearest_scaler.h>

#include <platform/present/pixel_stream.h>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{

// Scaling up, eight target pixels never span more than eight source pixels: one load, one
// permutation and one store make them. The surface is one the cache no longer holds (the X
// server read it last), so the stores stream past the cache: ordinary stores would read each
// line in first. present_bench's BM_ScaleWholePicture measures this against a lookup per
// pixel.
constexpr int groupWidth = 8;  // an AVX2 register of pixels
constexpr int storeAlignment = groupWidth * sizeof(std::uint32_t);

bool hasAvx2()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

int sampled(int target, int targetSize, int sourceSize)
{
    return int((2 * std::int64_t(target) + 1) * sourceSize / (2 * std::int64_t(targetSize)));
}

// The source pixel each of targetSize target pixels along an axis takes.
std::vector<int> sampledAlong(int targetSize, int sourceSize)
{
    std::vector<int> source(std::size_t(std::max(targetSize, 0)));
    for (int t = 0; t < targetSize; ++t)
        source[std::size_t(t)] = sampled(t, targetSize, sourceSize);
    return source;
}

// For each source pixel along the axis, and one past the last, the first target pixel that
// takes it or a later one.
std::vector<int> firstSampling(const std::vector<int>& source, int sourceSize)
{
    std::vector<int> first(std::size_t(sourceSize) + 1);
    for (int s = 0, t = 0; s <= sourceSize; ++s)
    {
        while (t < int(source.size()) && source[std::size_t(t)] < s)
            ++t;
        first[std::size_t(s)] = t;
    }
    return first;
}

// Pixels from out to the next 32-byte boundary, 0 to 7.
int pixelsToAlignment(const std::uint32_t* out)
{
    const auto address = reinterpret_cast<std::uintptr_t>(out);
    return int((storeAlignment - address % storeAlignment) % storeAlignment / sizeof *out);
}

}  // namespace

TNearestScaler::TNearestScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                               bool vectorised)
    : sourceWidth_(sourceWidth),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight),
      rowSource_(sampledAlong(targetHeight, sourceHeight)),
      rowStart_(firstSampling(rowSource_, sourceHeight)),
      columns_(sampledAlong(targetWidth, sourceWidth)),
      columnStart_(firstSampling(columns_, sourceWidth))
{
    // Scaling down, eight target pixels can span more than eight source pixels.
    if (!vectorised || !hasAvx2() || sourceWidth < groupWidth || targetWidth < sourceWidth)
        return;
    // A window surface's rows need not start on a 32-byte boundary (a 1366-pixel row is 5464
    // bytes), so the groups are laid out once for each of the eight ways a row can start.
    groupsPerPhase_ = targetWidth / groupWidth;
    for (int phase = 0; phase < groupWidth; ++phase)
    {
        const int groups = (targetWidth - phase) / groupWidth;
        for (int g = 0; g < groupsPerPhase_; ++g)
        {
            TGroup group{};
            if (g < groups)
            {
                const int* columns = columns_.data() + phase + g * groupWidth;
                group.base = std::min(columns[0], sourceWidth - groupWidth);
                for (int i = 0; i < groupWidth; ++i)
                    group.lanes[i] = columns[i] - group.base;
            }
            groups_.push_back(group);
        }
    }
}

TArea TNearestScaler::targetArea(const TArea& source) const
{
    return {{firstTargetRow(source.rows.first), firstTargetRow(source.rows.end)},
            firstTargetColumn(source.left),
            firstTargetColumn(source.right)};
}

#if defined(__x86_64__)
// Aligned 32-byte streaming stores, by the whole groups the columns fall in; the pixels
// before the row's first boundary and after its last whole group one at a time, streamed too.
__attribute__((target("avx2"))) void TNearestScaler::streamRowByGroups(const std::uint32_t* in,
                                                                       std::uint32_t* out, int left,
                                                                       int right) const
{
    const int phase = std::min(pixelsToAlignment(out), targetWidth_);
    for (int x = left; x < std::min(phase, right); ++x)
        _mm_stream_si32(reinterpret_cast<int*>(out + x), int(in[columns_[std::size_t(x)]]));
    const int groups = (targetWidth_ - phase) / groupWidth;
    const int firstGroup = std::max(left - phase, 0) / groupWidth;
    const int endGroup =
        std::min((std::max(right - phase, 0) + groupWidth - 1) / groupWidth, groups);
    const TGroup* group = groups_.data() + std::size_t(phase) * std::size_t(groupsPerPhase_) +
                          std::size_t(firstGroup);
    std::uint32_t* at = out + phase + firstGroup * groupWidth;
    for (int g = firstGroup; g < endGroup; ++g, ++group, at += groupWidth)
    {
        const __m256i pixels =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + group->base));
        const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group->lanes));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(at),
                            _mm256_permutevar8x32_epi32(pixels, lanes));
    }
    for (int x = std::max(phase + groups * groupWidth, left); x < right; ++x)
        _mm_stream_si32(reinterpret_cast<int*>(out + x), int(in[columns_[std::size_t(x)]]));
}
#else
void TNearestScaler::streamRowByGroups(const std::uint32_t*, std::uint32_t*, int, int) const {}
#endif

void TNearestScaler::scaleRow(const std::uint32_t* in, std::uint32_t* out, int left,
                              int right) const
{
    for (int x = left; x < right; ++x)
        out[x] = in[columns_[std::size_t(x)]];
}

void TNearestScaler::scaleArea(const std::uint32_t* source, std::uint32_t* target,
                               std::ptrdiff_t targetPitch, const TArea& area) const
{
    const int first = std::max(area.rows.first, 0), end = std::min(area.rows.end, targetHeight_);
    const int left = std::max(area.left, 0), right = std::min(area.right, targetWidth_);
    if (left >= right)
        return;
    auto* row = reinterpret_cast<std::uint8_t*>(target) + first * targetPitch;
    const bool streamed = !groups_.empty();
    for (int y = first; y < end; ++y, row += targetPitch)
    {
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        const std::uint32_t* in =
            source + std::ptrdiff_t(rowSource_[std::size_t(y)]) * sourceWidth_;
        // A streamed row above is no longer in the cache, while its source row still is: the
        // row is scaled again. Otherwise a row that samples the same source row as the one
        // above is a copy of it.
        if (streamed)
        {
            const TColumns lines = wholeLines(out, left, right, targetWidth_);
            streamRowByGroups(in, out, lines.left, lines.right);
        }
        else if (y > first && rowSource_[std::size_t(y)] == rowSource_[std::size_t(y) - 1])
            std::memcpy(out + left,
                        reinterpret_cast<const std::uint32_t*>(row - targetPitch) + left,
                        std::size_t(right - left) * sizeof *out);
        else
            scaleRow(in, out, left, right);
    }
    if (streamed)
        finishStreaming();
}
