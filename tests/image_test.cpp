// tests/image_test.cpp
// The overlap test the game decides drops with: truncation toward zero, the texel each
// covered pixel shows, the solid threshold, and inputs far outside any screen.
#include <platform/image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Rows of text: '#' solid, '.' clear, 'o' alpha 128 (just solid), 'x' alpha 127 (just not).
TImage picture(const std::vector<std::string>& rows, float handleX = 0.0f, float handleY = 0.0f)
{
    TImage image;
    image.height = int(rows.size());
    image.width = int(rows.front().size());
    for (const std::string& row : rows)
        for (char c : row)
        {
            const std::uint32_t alpha = c == '#' ? 255 : c == 'o' ? 128 : c == 'x' ? 127 : 0;
            image.pixels.push_back(alpha << 24 | 0x00FFFFFF);
        }
    image.handleX = handleX;
    image.handleY = handleY;
    return image;
}

TImage centred(TImage image)
{
    centreImageHandle(image);
    return image;
}

// A disc of solid pixels whose centres lie within the inscribed circle.
TImage disc(int diameter)
{
    std::vector<std::string> rows;
    const double radius = diameter * 0.5;
    for (int y = 0; y < diameter; ++y)
    {
        std::string row;
        for (int x = 0; x < diameter; ++x)
        {
            const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
            row += dx * dx + dy * dy <= radius * radius ? '#' : '.';
        }
        rows.push_back(row);
    }
    return centred(picture(rows));
}

const TImage dot = picture({"#"});  // covers exactly the pixel at its position
const TImage centredDot = picture({"#"}, 0.5f, 0.5f);
const TImage block = centred(picture(std::vector<std::string>(7, "#######")));
const TImage disc7 = disc(7);
const TImage disc5 = disc(5);
}  // namespace

TEST(CentreImageHandle, HalfTheSizeEvenWhenOdd)
{
    TImage image = picture({".....", "....."});
    centreImageHandle(image);
    EXPECT_EQ(image.handleX, 2.5f);
    EXPECT_EQ(image.handleY, 1.0f);
}

TEST(ImagesOverlap, PlacementTruncationAndTexels)
{
    struct Case
    {
        const char* what;
        const TImage& a;
        int ax, ay;
        const TImage& b;
        int bx, by;
        float scaleX, scaleY;
        bool want;
    };
    const TImage stripe = centred(picture({"...#..."}));  // 7 wide, 1 high
    const TImage wideLeft = picture({"#."});
    const TImage skipFirst = picture({"#...", "#..."});
    const TImage showSecond = picture({".#..", ".#.."});
    const TImage tall = picture({"#", "."});
    const Case cases[] = {
        {"same pixel", dot, 5, 5, dot, 5, 5, 1, 1, true},
        {"edges touching, no pixel shared", dot, 5, 5, dot, 6, 5, 1, 1, false},
        // 7x7 disc at 100 covers 96..102; 5x5 disc at 105 covers 102..106.
        {"discs share their middle row's end pixel", disc7, 100, 100, disc5, 105, 100, 1, 1, true},
        {"discs one pixel apart", disc7, 100, 100, disc5, 106, 100, 1, 1, false},
        {"boxes share a corner the discs leave", disc7, 100, 100, disc5, 105, 105, 1, 1, false},
        {"discs sharing a row from above", disc7, 100, 100, disc5, 100, 95, 1, 1, true},
        {"discs one pixel apart vertically", disc7, 100, 100, disc5, 100, 94, 1, 1, false},
        // Centred on 0 the 7-wide block spans -3.5 .. 3.5: truncated, columns -3 .. 2.
        {"left edge truncated toward zero, not floored", block, 0, 10, dot, -4, 10, 1, 1, false},
        {"first column after truncation", block, 0, 10, dot, -3, 10, 1, 1, true},
        {"last column", block, 0, 10, dot, 2, 10, 1, 1, true},
        {"right edge", block, 0, 10, dot, 3, 10, 1, 1, false},
        {"negative rows truncated too", block, 10, 0, dot, 10, -4, 1, 1, false},
        {"one pixel centred on 0 covers nothing", centredDot, 0, 0, block, 0, 0, 1, 1, false},
        {"centred on (-1, 3): column -1, row 2", centredDot, -1, 3, dot, -1, 2, 1, 1, true},
        // Squeezed into 6 columns, the stripe shows texels 0 1 2 4 5 6: its solid one never.
        {"texel 3 of 7 skipped in 6 columns", stripe, 0, 10, block, 0, 10, 1, 1, false},
        {"texel 3 shown at full width", stripe, 10, 10, block, 10, 10, 1, 1, true},
        // Scale 2: "#." covers columns 0..3 showing texels 0 0 1 1; the dot doubles too.
        {"scale 2, second pixel of texel 0", wideLeft, 0, 0, dot, 1, 0, 2, 2, true},
        {"scale 2, texel 1 only", wideLeft, 0, 0, dot, 2, 0, 2, 2, false},
        // Scale 0.5: a 4 x 2 image covers 2 columns showing texels 1 and 3, and row 0
        // showing texel row 1; the halved block covers columns -1 .. 0.
        {"scale 0.5 skips texel 0", skipFirst, 0, 0, block, 0, 0, 0.5f, 0.5f, false},
        {"scale 0.5 shows texel 1 in column 0", showSecond, 0, 0, block, 0, 0, 0.5f, 0.5f, true},
        {"scale only in y: tall image's solid texel", tall, 0, 0, dot, 0, 1, 1, 2, true},
        {"scale only in y: tall image's clear texel", tall, 0, 0, dot, 0, 2, 1, 2, false},
        {"zero scale covers nothing", block, 0, 0, block, 0, 0, 0, 0, false},
        {"negative scale covers nothing", block, 0, 0, block, 0, 0, -1, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(imagesOverlap(c.a, c.ax, c.ay, c.b, c.bx, c.by, c.scaleX, c.scaleY), c.want);
        EXPECT_EQ(imagesOverlap(c.b, c.bx, c.by, c.a, c.ax, c.ay, c.scaleX, c.scaleY), c.want)
            << "with the images swapped";
    }
}

TEST(ImagesOverlap, SolidFromAlpha128InEitherImage)
{
    const TImage just = picture({"o"});
    const TImage almost = picture({"x"});
    EXPECT_TRUE(imagesOverlap(just, 0, 0, just, 0, 0));
    EXPECT_FALSE(imagesOverlap(almost, 0, 0, dot, 0, 0));
    EXPECT_FALSE(imagesOverlap(dot, 0, 0, almost, 0, 0));
}

// The answers hold in any build; the "without undefined behaviour" part (no overflowing or
// out-of-range conversion on the way) only shows under UndefinedBehaviorSanitizer.
TEST(ImagesOverlap, AbsurdInputsAreFalseWithoutUndefinedBehaviour)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int far = std::numeric_limits<int>::max();
    TImage empty;
    TImage nanHandle = block;
    nanHandle.handleX = nan;
    struct Case
    {
        const char* what;
        const TImage& a;
        int ax;
        float scale;
    };
    const Case cases[] = {
        {"NaN scale", block, 0, nan},
        {"infinite scale", block, 0, inf},
        {"scale far beyond float-to-int range", block, 0, 1e30f},
        {"NaN handle", nanHandle, 0, 1},
        {"empty image", empty, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(imagesOverlap(c.a, c.ax, 0, block, 0, 0, c.scale, c.scale));
        EXPECT_FALSE(imagesOverlap(block, 0, 0, c.a, c.ax, 0, c.scale, c.scale));
    }

    // Positions at the ends of the int range still overlap exactly.
    EXPECT_TRUE(imagesOverlap(dot, far, -far, dot, far, -far));
    EXPECT_FALSE(imagesOverlap(dot, far, 0, dot, -far, 0));
    // A huge but finite scale is tested run by run, not pixel by pixel.
    EXPECT_TRUE(imagesOverlap(block, 0, 0, dot, 0, 0, 1e6f, 1e6f));
}
