// platform/canvas/raster.cpp
// Fills, lines, ovals, rectangles and text, drawn straight from the pen with no memory of
// earlier draws (images are image_resampler.cpp's). Geometry is worked out in double from the
// float arguments, so a coordinate as large as a float can hold neither overflows nor turns
// into an out-of-range integer: every range is clipped to the frame while still a double.
// Colour arithmetic is integer with exact rounding, the same on every machine.
#include <platform/canvas/raster.h>

#include <platform/canvas/pixel_math.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <numbers>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{

struct TPoint
{
    double x, y;
};

// g++ -O2 does not vectorise a fill of unknown length; glibc's wmemset stores 32 bytes a
// step, which pays off from a few dozen pixels on (the clear, the title panel). Shorter spans
// (the boxes a clear refills, glyph and rail rows) mostly land on rows out of the cache, where
// every store waits its turn: four pixels a store, the last overlapping, take a quarter of the
// turns.
void fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t colour)
{
    constexpr std::size_t shortSpan = 32;
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t))
        if (count >= shortSpan)
        {
            std::wmemset(reinterpret_cast<wchar_t*>(first), wchar_t(colour), count);
            return;
        }
#if defined(__x86_64__)
    constexpr std::size_t lanes = 4;
    if (count >= lanes)
    {
        const __m128i four = _mm_set1_epi32(int(colour));
        for (std::size_t i = 0; i + lanes < count; i += lanes)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(first + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first + count - lanes), four);
        return;
    }
#endif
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
                fillPixels(frame.row(y, first, end) + first, std::size_t(end - first), colour);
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
            fillPixels(frame.row(y, first, end) + first, std::size_t(end - first), colour);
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
                frame.row(i, j, j + 1)[j] = colour;
            else
                frame.row(j, i, i + 1)[i] = colour;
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
        std::uint32_t* dst = frame.row(int(y), int(x0), int(x1));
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

void TFrame::startBand(int band) const
{
    if (boxes && box.left < box.right)
        boxes->push_back(box);
    box = {band, INT_MAX, INT_MIN};
}

// Straight into the pixels: a fill keeps no note of where it wrote.
void rasterFillBox(const TFrame& frame, const TWrittenBox& box, std::uint32_t colour)
{
    const int first = box.band * TWrittenBox::rows;
    const int end = std::min(first + TWrittenBox::rows, frame.height);
    for (int y = first; y < end; ++y)
        fillPixels(frame.pixels + std::size_t(y) * std::size_t(frame.width) + box.left,
                   std::size_t(box.right - box.left), colour);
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
