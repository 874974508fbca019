// platform/image.cpp
// The image handle and the pixel-exact overlap test, on the images' own pixels.
#include <platform/image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint8_t solidAlpha = 128;
// Rectangle edges beyond this are off any screen; below it a double holds every whole
// number exactly and truncation to 64 bits cannot overflow.
constexpr double maxCoordinate = 1e15;
// Widest covered span we test, in pixels: twenty thousand screens. It keeps the texel
// arithmetic below in 64 bits (2 * span * texels < 2^56).
constexpr std::int64_t maxSpan = std::int64_t(1) << 24;

// The columns (or rows) one image covers along one axis.
struct TCover
{
    std::int64_t first = 0;  // truncate(X0)
    std::int64_t count = 0;  // C: truncate(X1) - truncate(X0)
    int texels = 0;          // W
};

// False when the image covers nothing on this axis or lies beyond any screen. NaN and
// infinite positions fail the range test, so nothing out of range is converted.
bool coverAlong(int position, float handle, float scale, int texels, TCover& cover)
{
    if (texels <= 0)
        return false;
    // Worked out in double: a float would round positions beyond 2^24 before truncation.
    const double start = double(position) - double(handle) * double(scale);
    const double end = start + double(texels) * double(scale);
    if (!(std::fabs(start) <= maxCoordinate && std::fabs(end) <= maxCoordinate))
        return false;
    cover.first = std::int64_t(std::trunc(start));
    cover.count = std::int64_t(std::trunc(end)) - cover.first;
    cover.texels = texels;
    return cover.count > 0 && cover.count <= maxSpan;
}

// floor(W * (p - first + 0.5) / C), exactly, in integers.
int texelAt(const TCover& cover, std::int64_t pixel)
{
    const std::int64_t twiceOffset = 2 * (pixel - cover.first) + 1;
    return int(twiceOffset * cover.texels / (2 * cover.count));
}

// The texel of each image along one axis, for a run of consecutive pixels in the
// intersection that show the same two texels.
struct TTexelPair
{
    int a = 0;
    int b = 0;
};

// One entry per run, so a huge scale costs no more than the two images have texels.
std::vector<TTexelPair> sharedRuns(const TCover& a, const TCover& b)
{
    std::vector<TTexelPair> runs;
    const std::int64_t from = std::max(a.first, b.first);
    const std::int64_t to = std::min(a.first + a.count, b.first + b.count);
    for (std::int64_t pixel = from; pixel < to; ++pixel)
    {
        const TTexelPair pair{texelAt(a, pixel), texelAt(b, pixel)};
        if (runs.empty() || runs.back().a != pair.a || runs.back().b != pair.b)
            runs.push_back(pair);
    }
    return runs;
}

bool hasPixels(const TImage& image)
{
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == std::size_t(image.width) * std::size_t(image.height);
}
}  // namespace

void centreImageHandle(TImage& image)
{
    image.handleX = float(image.width) * 0.5f;
    image.handleY = float(image.height) * 0.5f;
}

bool imagesOverlap(const TImage& a, int ax, int ay, const TImage& b, int bx, int by, float scaleX,
                   float scaleY)
{
    if (!hasPixels(a) || !hasPixels(b))
        return false;
    TCover aColumns, aRows, bColumns, bRows;
    if (!coverAlong(ax, a.handleX, scaleX, a.width, aColumns) ||
        !coverAlong(ay, a.handleY, scaleY, a.height, aRows) ||
        !coverAlong(bx, b.handleX, scaleX, b.width, bColumns) ||
        !coverAlong(by, b.handleY, scaleY, b.height, bRows))
        return false;

    const std::vector<TTexelPair> columns = sharedRuns(aColumns, bColumns);
    if (columns.empty())
        return false;
    const std::vector<TTexelPair> rows = sharedRuns(aRows, bRows);
    for (const TTexelPair& row : rows)
        for (const TTexelPair& column : columns)
            if (a.alphaAt(column.a, row.a) >= solidAlpha &&
                b.alphaAt(column.b, row.b) >= solidAlpha)
                return true;
    return false;
}
