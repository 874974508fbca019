// platform/canvas/image_resampler.cpp
// Images drawn: scaled and bilinearly filtered into the frame. Each image keeps a memo of its
// premultiplied texels and of its last few resampled copies (sprites), so that a draw like
// one before it only copies rows. Geometry in double from the float arguments, clipped to the
// frame while still a double; colour in exact integer arithmetic, filtered at 16 bits a
// channel.
#include <platform/canvas/raster.h>

#include <platform/canvas/pixel_math.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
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

}  // namespace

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
            blitSpriteRow(sprite, py - oy, ax.first - ox, ax.end - ox,
                          frame.row(py, ax.first, ax.end), ox);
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
        blitRow(frame.row(py, ax.first, ax.end) + ax.first, row.data(), count);
    }
}
