/*
 * Widens a row's changed columns to whole 64-byte cache lines, and copies pixels with streaming
 * stores. On x86-64 it streams single pixels up to a 16-byte boundary, then 16-byte stores, then
 * single pixels for the rest; elsewhere it is a plain memcpy. Callers stream the rows, then call
 * finishStreaming, an sfence, before handing them on.
 */
#include <platform/present/pixel_stream.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

TColumns wholeLines(const std::uint32_t* row, int left, int right, int width)
{
    constexpr int linePixels = 64 / sizeof *row;
    const int offset = int(reinterpret_cast<std::uintptr_t>(row) / sizeof *row % linePixels);
    // offset is where the row starts within its cache line, in pixels. With offset 4, left 10 and
    // right 20, first is 0 - 4, clamped to 0, and end is 32 - 4 = 28.
    const int first = (offset + left) / linePixels * linePixels - offset;
    const int end = (offset + right + linePixels - 1) / linePixels * linePixels - offset;
    return {std::max(first, 0), std::min(end, width)};
}

#if defined(__x86_64__)

// SSE2, which every x86-64 CPU has: the stores are what matters, and their width does not.
void streamPixels(const std::uint32_t* source, int count, std::uint32_t* target)
{
    constexpr int lanes = 4;
    int i = 0;
    for (; i < count && (reinterpret_cast<std::uintptr_t>(target + i) & 15) != 0; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(target + i), int(source[i]));
    for (; i + lanes <= count; i += lanes)
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)));
    for (; i < count; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(target + i), int(source[i]));
}

void finishStreaming()
{
    _mm_sfence();
}

#else

void streamPixels(const std::uint32_t* source, int count, std::uint32_t* target)
{
    std::memcpy(target, source, std::size_t(count) * sizeof *target);
}

void finishStreaming() {}

#endif
