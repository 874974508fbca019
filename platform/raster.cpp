// platform/raster.cpp
// Geometry is worked out in double from the float arguments, so a coordinate as large as a
// float can hold neither overflows nor turns into an out-of-range integer: every range is
// clipped to the frame while still a double. Colour arithmetic is integer with exact
// rounding (images are filtered at 16 bits a channel), the same on every machine.
#include <platform/raster.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <vector>

namespace
{

// Draws bigger than this on either axis are resampled straight into the frame, row by row and
// only where visible; smaller ones are resampled whole once and kept for the next draw.
constexpr int maxSpriteSide = 256;
constexpr int spriteSlots = 4;

}  // namespace

// One image's memo, built on its first draw. Images do not change once drawn, so the pixels
// are never looked at again.
struct TImageDrawCache
{
    // The image's colour multiplied by the draw colour, resampled for one scale, one sub-pixel
    // offset and one blend mode: what a draw blends into the frame, premultiplied.
    struct TSprite
    {
        bool used = false;
        float scaleX = 0.0f, scaleY = 0.0f;
        double offsetX = 0.0, offsetY = 0.0;
        std::uint32_t colour = 0;
        TBlendMode mode = TBlendMode::alpha;
        int columns = 0, rows = 0;
        std::vector<std::uint32_t> pixels;
        // The row's pixels that are not fully transparent, as runs of columns [start, end)
        // that are either all opaque (stored as frame pixels, to be copied) or all
        // translucent (stored premultiplied with their alpha, to be blended). Row r's runs
        // are runs[rowRuns[r]] .. runs[rowRuns[r + 1] - 1].
        struct TRun
        {
            std::uint16_t start, end;
            bool opaque;
        };
        std::vector<TRun> runs;
        std::vector<std::uint32_t> rowRuns;
    };

    int width = 0;
    int height = 0;
    // Alpha * 255 and colour * alpha, so a filtered texel keeps enough precision to give the
    // straight colour back exactly; two 32-bit lanes a word, so one multiply weighs two
    // channels: bilinear weights of 256 take a lane to at most 255 * 255 * 256 * 256 < 2^32.
    struct TTexel
    {
        std::uint64_t alphaGreen;  // alpha in the high lane
        std::uint64_t redBlue;     // red in the high lane
    };
    std::vector<TTexel> premultiplied;
    std::array<TSprite, spriteSlots> sprites;
    int nextSlot = 0;
};

namespace
{

struct TPoint
{
    double x, y;
};

// x / 255 rounded to nearest, for x up to 255 * 255.
std::uint32_t div255(std::uint32_t x)
{
    return (x + 127) / 255;
}

// div255 of the two 16-bit lanes at bits 0 and 16, each up to 255 * 255.
std::uint32_t div255Lanes(std::uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// src premultiplied over dst: src + dst * (255 - a) / 255 per channel. A channel of src never
// exceeds its alpha, so no channel carries into the next.
void blendPremultiplied(std::uint32_t& dst, std::uint32_t src)
{
    const std::uint32_t inverse = 255 - (src >> 24);
    const std::uint32_t redBlue = div255Lanes((dst & 0x00FF00FFu) * inverse);
    const std::uint32_t green = div255Lanes(((dst >> 8) & 0xFFu) * inverse);
    dst = (src & 0x00FFFFFFu) + redBlue + (green << 8);
}

// colour * coverage + dst * (255 - coverage), over 255, per channel.
void blendCoverage(std::uint32_t& dst, std::uint32_t colour, std::uint32_t coverage)
{
    const std::uint32_t inverse = 255 - coverage;
    const std::uint32_t redBlue =
        div255Lanes((colour & 0x00FF00FFu) * coverage + (dst & 0x00FF00FFu) * inverse);
    const std::uint32_t green =
        div255Lanes(((colour >> 8) & 0xFFu) * coverage + ((dst >> 8) & 0xFFu) * inverse);
    dst = redBlue | green << 8;
}

// blendPremultiplied two pixels at a time in 16-bit lanes (vector extensions, so SSE2 on
// x86-64 and NEON on ARM), the last odd one alone. Same arithmetic, same results.
using TPixelPair = std::uint8_t __attribute__((vector_size(8)));
using TPixelPairLanes = std::uint16_t __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "channels are read as bytes B, G, R, A");

void blendRun(std::uint32_t* dst, const std::uint32_t* src, int count)
{
    const TPixelPairLanes colourLanes = {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
    int i = 0;
    for (; i + 2 <= count; i += 2)
    {
        TPixelPair s8, d8;
        std::memcpy(&s8, src + i, sizeof s8);
        std::memcpy(&d8, dst + i, sizeof d8);
        const TPixelPairLanes s = __builtin_convertvector(s8, TPixelPairLanes);
        const TPixelPairLanes d = __builtin_convertvector(d8, TPixelPairLanes);
        const TPixelPairLanes inverse = 255 - __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
        const TPixelPairLanes x = d * inverse + 128;
        const TPixelPairLanes out = (s + ((x + (x >> 8)) >> 8)) & colourLanes;
        const TPixelPair out8 = __builtin_convertvector(out, TPixelPair);
        std::memcpy(dst + i, &out8, sizeof out8);
    }
    if (i < count)
        blendPremultiplied(dst[i], src[i]);
}

void blitRow(std::uint32_t* dst, const std::uint32_t* src, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t s = src[i];
        const std::uint32_t alpha = s >> 24;
        if (alpha == 255)
            dst[i] = s & 0x00FFFFFFu;
        else if (alpha != 0)
            blendPremultiplied(dst[i], s);
    }
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// g++ -O2 does not vectorise a fill of unknown length; glibc's wmemset stores 32 bytes a
// step, which pays off from a few dozen pixels on (the clear, the title panel).
void fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t colour)
{
    constexpr std::size_t shortSpan = 32;
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t))
        if (count >= shortSpan)
        {
            std::wmemset(reinterpret_cast<wchar_t*>(first), wchar_t(colour), count);
            return;
        }
    std::fill(first, first + count, colour);
}

// ceil and floor of v held to [lo, hi], small enough for an int; without SSE4.1 the library
// ceil and floor are calls, and these run per row and per column.
int clampedCeil(double v, int lo, int hi)
{
    v = std::clamp(v, double(lo), double(hi));
    const int i = int(v);
    return i + (i < v);
}

int clampedFloor(double v, int lo, int hi)
{
    v = std::clamp(v, double(lo), double(hi));
    const int i = int(v);
    return i - (i > v);
}

// The whole pixels i with lo <= i + 0.5 < hi, clipped to [0, size): false when none.
bool centresWithin(double lo, double hi, int size, int& first, int& end)
{
    first = clampedCeil(lo - 0.5, 0, size);
    end = clampedCeil(hi - 0.5, 0, size);
    return first < end;
}

// Fills a convex polygon by pixel centres, in the current colour. Edges are half-open at the
// bottom (a centre on a top edge is in, on a bottom edge out) and spans half-open on the
// right, so neighbours sharing an edge meet without overlap or gap. Only frame rows are
// visited.
constexpr int maxPolygon = 128;

void fillConvex(const TFrame& frame, const TPoint* points, int count, std::uint32_t colour)
{
    struct TEdge
    {
        double top, bottom, x, slope;  // x at top; x per unit of y
    };
    for (int i = 0; i < count; ++i)
        if (!allFinite({points[i].x, points[i].y}))
            return;
    std::array<TEdge, maxPolygon> edges;
    int edgeCount = 0;
    double top = points[0].y, bottom = points[0].y;
    for (int i = 0; i < count; ++i)
    {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % count];
        top = std::min(top, a.y);
        bottom = std::max(bottom, a.y);
        if (a.y == b.y)
            continue;
        const TPoint& upper = a.y < b.y ? a : b;
        const TPoint& lower = a.y < b.y ? b : a;
        edges[edgeCount++] = {upper.y, lower.y, upper.x, (lower.x - upper.x) / (lower.y - upper.y)};
    }
    int firstRow = 0, endRow = 0;
    if (!centresWithin(top, bottom, frame.height, firstRow, endRow))
        return;
    // Upright rectangles (rects, rails) have the same span on every row.
    if (std::all_of(edges.begin(), edges.begin() + edgeCount,
                    [](const TEdge& e) { return e.slope == 0.0; }))
    {
        double left = HUGE_VAL, right = -HUGE_VAL;
        for (int i = 0; i < edgeCount; ++i)
        {
            left = std::min(left, edges[i].x);
            right = std::max(right, edges[i].x);
        }
        int first = 0, end = 0;
        if (left < right && centresWithin(left, right, frame.width, first, end))
            for (int y = firstRow; y < endRow; ++y)
                fillPixels(frame.row(y) + first, std::size_t(end - first), colour);
        return;
    }
    for (int y = firstRow; y < endRow; ++y)
    {
        const double centre = y + 0.5;
        double left = HUGE_VAL, right = -HUGE_VAL;
        for (int i = 0; i < edgeCount; ++i)
        {
            const TEdge& e = edges[i];
            if (centre >= e.top && centre < e.bottom)
            {
                const double x = e.x + (centre - e.top) * e.slope;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        int first = 0, end = 0;
        if (left < right && centresWithin(left, right, frame.width, first, end))
            fillPixels(frame.row(y) + first, std::size_t(end - first), colour);
    }
}

// One pixel per step of the major axis, from the pixel holding one end to the pixel holding
// the other; the minor coordinate is the line's at the step's pixel centre, held to the
// segment, so both end pixels are exactly the ends' own.
void thinLine(const TFrame& frame, double x1, double y1, double x2, double y2, std::uint32_t colour)
{
    const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
    if (steep)
    {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int majorSize = steep ? frame.height : frame.width;
    const int minorSize = steep ? frame.width : frame.height;
    const int first = clampedFloor(x1, 0, majorSize);
    const int last = clampedFloor(x2, -1, majorSize - 1);
    const double slope = x2 > x1 ? (y2 - y1) / (x2 - x1) : 0.0;
    for (int i = first; i <= last; ++i)
    {
        const double centre = i + 0.5;
        const double minor = centre <= x1 ? y1 : centre >= x2 ? y2 : y1 + (centre - x1) * slope;
        const int j = clampedFloor(minor, -1, minorSize);
        if (j >= 0 && j < minorSize)
        {
            if (steep)
                frame.row(i)[j] = colour;
            else
                frame.row(j)[i] = colour;
        }
    }
}

// Unit circle points at angles 2 pi k / n for n = 16, 32, 64 and 128, worked out once.
const TPoint* unitCircle(int n)
{
    static const std::array<TPoint, 16 + 32 + 64 + 128> table = []
    {
        std::array<TPoint, 16 + 32 + 64 + 128> t{};
        std::size_t at = 0;
        for (int m = 16; m <= maxPolygon; m *= 2)
            for (int k = 0; k < m; ++k)
            {
                const double angle = 2.0 * std::numbers::pi * k / m;
                t[at++] = {std::cos(angle), std::sin(angle)};
            }
        return t;
    }();
    std::size_t at = 0;
    for (int m = 16; m < n; m *= 2)
        at += std::size_t(m);
    return table.data() + at;
}

// A power of two from 16 to 128, about one vertex per 4 pixels of perimeter.
int ovalVertices(double width, double height)
{
    const double perimeter = std::numbers::pi * (width + height) * 0.5;
    int n = 16;
    while (n < maxPolygon && n * 4.0 < perimeter)
        n *= 2;
    return n;
}

// Where a scaled image lands on one axis. Destination pixel p covers the image when its centre
// lies in [start, start + length): p = origin + k with k + offset < length, k >= 0.
struct TAxis
{
    double origin;   // the first covered pixel, possibly far outside the frame
    double offset;   // from it to the rectangle's start, in (0, 1]
    double count;    // covered pixels
    int first, end;  // the covered pixels inside the frame
};

bool coverAxis(double start, double length, int frameSize, TAxis& axis)
{
    axis.origin = std::ceil(start - 0.5);
    axis.offset = axis.origin + 0.5 - start;
    axis.count = std::ceil(length - axis.offset);
    const double first = std::max(axis.origin, 0.0);
    const double end = std::min(axis.origin + axis.count, double(frameSize));
    if (!(first < end))
        return false;
    axis.first = int(first);
    axis.end = int(end);
    return true;
}

// The two texels a destination pixel k pixels past the origin reads, and the weight (of 256)
// of the second.
struct TTap
{
    int near, far, weight;
};

TTap tapAt(double k, const TAxis& axis, double scale, int texels)
{
    const double u = std::clamp((k + axis.offset) / scale - 0.5, 0.0, double(texels - 1));
    const int near = int(u);
    return {near, std::min(near + 1, texels - 1), int((u - near) * 256.0 + 0.5)};
}

std::uint32_t channel(std::uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFFu;
}

// A premultiplied texel filtered, each channel 0 .. 255 * 255 as in TImageDrawCache::TTexel.
struct TFiltered
{
    std::uint32_t alpha, red, green, blue;
};

using TTexel = TImageDrawCache::TTexel;

TFiltered sampleBilinear(const TTexel* texels, int width, const TTap& tx, const TTap& ty)
{
    const TTexel* upper = texels + std::size_t(ty.near) * width;
    const TTexel* lower = texels + std::size_t(ty.far) * width;
    const TTexel &a = upper[tx.near], &b = upper[tx.far], &c = lower[tx.near], &d = lower[tx.far];
    const std::uint64_t wx = std::uint64_t(tx.weight), wy = std::uint64_t(ty.weight);
    const auto lerp = [](std::uint64_t p, std::uint64_t q, std::uint64_t w)
    { return p * (256 - w) + q * w; };
    const std::uint64_t alphaGreen =
        lerp(lerp(a.alphaGreen, b.alphaGreen, wx), lerp(c.alphaGreen, d.alphaGreen, wx), wy);
    const std::uint64_t redBlue =
        lerp(lerp(a.redBlue, b.redBlue, wx), lerp(c.redBlue, d.redBlue, wx), wy);
    const auto rounded = [](std::uint64_t lane)
    { return std::uint32_t(((lane & 0xFFFFFFFFu) + 32768) >> 16); };
    return {rounded(alphaGreen >> 32), rounded(redBlue >> 32), rounded(alphaGreen),
            rounded(redBlue)};
}

// A filtered texel as the frame receives it, 8-bit premultiplied: multiplied by the draw
// colour and, in mode masked, either opaque (the straight colour) or nothing.
std::uint32_t finish(const TFiltered& texel, std::uint32_t colour, TBlendMode mode)
{
    const std::uint32_t alpha = div255(texel.alpha);
    const std::uint32_t lanes[] = {texel.blue, texel.green, texel.red};
    std::uint32_t result = 0;
    if (mode == TBlendMode::masked)
    {
        if (alpha < 128)
            return 0;
        for (int i = 0; i < 3; ++i)
        {
            const std::uint32_t straight =
                std::min(255u, (lanes[i] * 255 + texel.alpha / 2) / texel.alpha);
            result |= div255(straight * channel(colour, 8 * i)) << 8 * i;
        }
        return result | 0xFF000000u;
    }
    for (int i = 0; i < 3; ++i)
        result |= ((lanes[i] * channel(colour, 8 * i) + 32512) / 65025) << 8 * i;
    return result | alpha << 24;
}

TImageDrawCache& cacheOf(const TImage& image)
{
    // The size is still compared, as it costs nothing: the sprites are read by it, so a memo
    // of another size must never be used.
    TImageDrawCache* cache = image.drawMemo.cache.get();
    if (cache && cache->width == image.width && cache->height == image.height)
        return *cache;
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    auto fresh = std::make_shared<TImageDrawCache>();
    fresh->width = image.width;
    fresh->height = image.height;
    fresh->premultiplied.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t p = image.pixels[i];
        const std::uint64_t alpha = p >> 24;
        fresh->premultiplied[i] = {alpha * 255 << 32 | channel(p, 8) * alpha,
                                   channel(p, 16) * alpha << 32 | channel(p, 0) * alpha};
    }
    image.drawMemo.cache = fresh;
    return *fresh;
}

struct TImageDraw
{
    const TImageDrawCache& cache;
    TAxis x, y;
    double scaleX, scaleY;
    std::uint32_t colour;
    TBlendMode mode;

    // The taps of destination columns origin + first .. origin + first + count - 1.
    void columnTaps(double first, int count, TTap* out) const
    {
        for (int i = 0; i < count; ++i)
            out[i] = tapAt(first + i, x, scaleX, cache.width);
    }

    void resampleRow(const TTap* columns, const TTap& ty, int count, std::uint32_t* out) const
    {
        for (int i = 0; i < count; ++i)
            out[i] = finish(sampleBilinear(cache.premultiplied.data(), cache.width, columns[i], ty),
                            colour, mode);
    }
};

void buildSprite(const TImageDraw& draw, TImageDrawCache::TSprite& sprite)
{
    sprite.columns = int(draw.x.count);
    sprite.rows = int(draw.y.count);
    sprite.pixels.resize(std::size_t(sprite.columns) * sprite.rows);
    sprite.runs.clear();
    sprite.rowRuns.assign(1, 0);
    std::array<TTap, maxSpriteSide> columns;
    draw.columnTaps(0.0, sprite.columns, columns.data());
    for (int r = 0; r < sprite.rows; ++r)
    {
        std::uint32_t* row = sprite.pixels.data() + std::size_t(r) * sprite.columns;
        draw.resampleRow(columns.data(), tapAt(r, draw.y, draw.scaleY, draw.cache.height),
                         sprite.columns, row);
        for (int c = 0; c < sprite.columns;)
        {
            const std::uint32_t alpha = row[c] >> 24;
            int end = c + 1;
            if (alpha == 0)
            {
                while (end < sprite.columns && row[end] >> 24 == 0)
                    ++end;
            }
            else if (alpha == 255)
            {
                while (end < sprite.columns && row[end] >> 24 == 255)
                    ++end;
                for (int i = c; i < end; ++i)
                    row[i] &= 0x00FFFFFFu;
            }
            else
            {
                while (end < sprite.columns && row[end] >> 24 != 0 && row[end] >> 24 != 255)
                    ++end;
            }
            if (alpha != 0)
                sprite.runs.push_back({std::uint16_t(c), std::uint16_t(end), alpha == 255});
            c = end;
        }
        sprite.rowRuns.push_back(std::uint32_t(sprite.runs.size()));
    }
}

// Columns [first, end) of sprite row r onto the frame row whose column origin + c shows the
// sprite's column c.
void blitSpriteRow(const TImageDrawCache::TSprite& sprite, int r, int first, int end,
                   std::uint32_t* frameRow, int origin)
{
    const std::uint32_t* src = sprite.pixels.data() + std::size_t(r) * sprite.columns;
    const std::uint32_t endRun = sprite.rowRuns[std::size_t(r) + 1];
    for (std::uint32_t k = sprite.rowRuns[std::size_t(r)]; k < endRun; ++k)
    {
        const TImageDrawCache::TSprite::TRun& run = sprite.runs[k];
        const int a = std::max(first, int(run.start)), b = std::min(end, int(run.end));
        if (a >= b)
            continue;
        std::uint32_t* dst = frameRow + (origin + a);
        if (run.opaque)
            std::copy(src + a, src + b, dst);
        else
            blendRun(dst, src + a, b - a);
    }
}

const TImageDrawCache::TSprite& spriteFor(TImageDrawCache& cache, const TImageDraw& draw,
                                          float scaleX, float scaleY)
{
    for (const TImageDrawCache::TSprite& s : cache.sprites)
        if (s.used && s.scaleX == scaleX && s.scaleY == scaleY && s.offsetX == draw.x.offset &&
            s.offsetY == draw.y.offset && s.colour == draw.colour && s.mode == draw.mode)
            return s;
    TImageDrawCache::TSprite& s = cache.sprites[std::size_t(cache.nextSlot)];
    cache.nextSlot = (cache.nextSlot + 1) % spriteSlots;
    s.used = true;
    s.scaleX = scaleX;
    s.scaleY = scaleY;
    s.offsetX = draw.x.offset;
    s.offsetY = draw.y.offset;
    s.colour = draw.colour;
    s.mode = draw.mode;
    buildSprite(draw, s);
    return s;
}

void drawGlyph(const TFrame& frame, const TGlyph& glyph, std::int64_t left, std::int64_t top,
               std::uint32_t colour, TBlendMode mode)
{
    if (glyph.width <= 0 || glyph.height <= 0 ||
        glyph.coverage.size() < std::size_t(glyph.width) * std::size_t(glyph.height))
        return;
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t x1 = std::min<std::int64_t>(left + glyph.width, frame.width);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(top + glyph.height, frame.height);
    const std::uint32_t solid = mode == TBlendMode::masked ? 128 : 255;
    // Glyph rows are mostly blank or solid: 8 coverage bytes at a time skip or fill them.
    constexpr std::uint64_t blank = 0, full = ~std::uint64_t(0);
    for (std::int64_t y = y0; y < y1; ++y)
    {
        const std::uint8_t* coverage = glyph.coverage.data() + std::size_t(y - top) * glyph.width;
        std::uint32_t* dst = frame.row(int(y));
        for (std::int64_t x = x0; x < x1;)
        {
            if (x + 8 <= x1)
            {
                std::uint64_t eight;
                std::memcpy(&eight, coverage + (x - left), sizeof eight);
                if (eight == blank || eight == full)
                {
                    if (eight == full)
                        std::fill(dst + x, dst + x + 8, colour);
                    x += 8;
                    continue;
                }
            }
            for (const std::int64_t end = std::min(x + 8, x1); x < end; ++x)
            {
                const std::uint32_t c = coverage[x - left];
                if (c >= solid)
                    dst[x] = colour;
                else if (c != 0 && mode == TBlendMode::alpha)
                    blendCoverage(dst[x], colour, c);
            }
        }
    }
}

}  // namespace

void rasterFill(const TFrame& frame, std::uint32_t colour)
{
    if (frame.height <= 0)
        return;
    fillPixels(frame.pixels, std::size_t(frame.width) * std::size_t(frame.height), colour);
    frame.touched = {0, frame.height};
}

void rasterLine(const TFrame& frame, const TPen& pen, float x1, float y1, float x2, float y2)
{
    if (!allFinite({x1, y1, x2, y2, pen.lineWidth}))
        return;
    if (pen.lineWidth <= 1.0f)
    {
        thinLine(frame, x1, y1, x2, y2, pen.colour);
        return;
    }
    const double half = pen.lineWidth * 0.5;
    if (std::fabs(double(y2) - y1) <= std::fabs(double(x2) - x1))
    {
        const TPoint quad[] = {{x1, y1 - half}, {x2, y2 - half}, {x2, y2 + half}, {x1, y1 + half}};
        fillConvex(frame, quad, 4, pen.colour);
    }
    else
    {
        const TPoint quad[] = {{x1 - half, y1}, {x1 + half, y1}, {x2 + half, y2}, {x2 - half, y2}};
        fillConvex(frame, quad, 4, pen.colour);
    }
}

void rasterOval(const TFrame& frame, const TPen& pen, float x, float y, float w, float h)
{
    const double width = double(w) * pen.scaleX, height = double(h) * pen.scaleY;
    if (!allFinite({x, y, width, height}) || !(width > 0.0 && height > 0.0))
        return;
    const double rx = width * 0.5, ry = height * 0.5, cx = x + rx, cy = y + ry;
    const int n = ovalVertices(width, height);
    const TPoint* unit = unitCircle(n);
    std::array<TPoint, maxPolygon> points;
    for (int k = 0; k < n; ++k)
        points[std::size_t(k)] = {cx + rx * unit[k].x, cy + ry * unit[k].y};
    fillConvex(frame, points.data(), n, pen.colour);
}

void rasterRect(const TFrame& frame, const TPen& pen, float x, float y, float w, float h)
{
    const double width = double(w) * pen.scaleX, height = double(h) * pen.scaleY;
    if (!allFinite({x, y, width, height}) || !(width > 0.0 && height > 0.0))
        return;
    const TPoint box[] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    fillConvex(frame, box, 4, pen.colour);
}

void rasterImage(const TFrame& frame, const TPen& pen, const TImage* image, float x, float y)
{
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < std::size_t(image->width) * std::size_t(image->height))
        return;
    const double sx = pen.scaleX, sy = pen.scaleY;
    if (!allFinite({x, y, sx, sy, image->handleX, image->handleY}) || !(sx > 0.0 && sy > 0.0))
        return;
    TAxis ax{}, ay{};
    if (!coverAxis(x - image->handleX * sx, image->width * sx, frame.width, ax) ||
        !coverAxis(y - image->handleY * sy, image->height * sy, frame.height, ay))
        return;
    TImageDrawCache& cache = cacheOf(*image);
    const TImageDraw draw{cache, ax, ay, sx, sy, pen.colour, pen.mode};
    if (ax.count <= maxSpriteSide && ay.count <= maxSpriteSide)
    {
        const TImageDrawCache::TSprite& sprite = spriteFor(cache, draw, pen.scaleX, pen.scaleY);
        // The sprite is small, so its origin is near the frame and fits an int.
        const int ox = int(ax.origin), oy = int(ay.origin);
        for (int py = ay.first; py < ay.end; ++py)
            blitSpriteRow(sprite, py - oy, ax.first - ox, ax.end - ox, frame.row(py), ox);
        return;
    }
    const int count = ax.end - ax.first;
    std::vector<TTap> columns(static_cast<std::size_t>(count));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(count));
    draw.columnTaps(ax.first - ax.origin, count, columns.data());
    for (int py = ay.first; py < ay.end; ++py)
    {
        const TTap ty = tapAt(py - ay.origin, ay, sy, cache.height);
        draw.resampleRow(columns.data(), ty, count, row.data());
        blitRow(frame.row(py) + ax.first, row.data(), count);
    }
}

void rasterText(const TFrame& frame, const TPen& pen, std::string_view text, float x, float y)
{
    if (!allFinite({x, y}))
        return;
    // Pen positions are held this far out, which is off any frame, so they never overflow.
    constexpr double penLimit = double(std::int64_t(1) << 40);
    const TFont& font = pen.font ? *pen.font : TFont::builtin();
    std::int64_t at = std::int64_t(std::clamp(std::floor(double(x)), -penLimit, penLimit));
    const std::int64_t baseline =
        std::int64_t(std::clamp(std::floor(double(y)), -penLimit, penLimit)) + font.ascent();
    for (char c : text)
    {
        const TGlyph& glyph = font.glyph(c);
        drawGlyph(frame, glyph, at + glyph.left, baseline - glyph.top, pen.colour, pen.mode);
        at = std::clamp<std::int64_t>(at + glyph.advance, -std::int64_t(penLimit),
                                      std::int64_t(penLimit));
    }
}
