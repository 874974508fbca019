/*
 * Tests for the software canvas: colour clamping, which pixels lines, rects and ovals cover, how
 * images blend, filter and scale, where text lands, that hostile numbers never write outside the
 * frame, and how changed areas are reported between frames. The helpers turn a frame into rows of
 * '#' and '.' so that expected pictures can be written out and compared as strings. Most tests
 * build their own small canvas with canvasOf, draw, and then read pixels back. The change tests
 * replay the same draws on a fresh canvas and check that the reported areas hold every pixel that
 * differs from the frame before.
 */
#include <platform/canvas.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace
{

// A mid grey background, 64 in each channel, so a blend that brightens or darkens a pixel both
// show. Example: red 200 at alpha about one half gives 200 * 0.5 + 64 * 0.5 = 132, which is 0x84.
constexpr std::uint32_t grey64 = 0x404040;
// NaN and infinity feed the hostile-input cases, where each draw must leave the frame untouched.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The frame as text rows: '#' where a pixel differs from the background, '.' elsewhere.
std::string picture(const TCanvas& canvas, std::uint32_t background = 0)
{
    // One character per pixel with a newline after each row, the same layout rows() builds, so the
    // two compare as plain strings.
    std::string rows;
    for (int y = 0; y < canvas.height(); ++y)
    {
        for (int x = 0; x < canvas.width(); ++x)
            rows += canvas.pixel(x, y) == background ? '.' : '#';
        rows += '\n';
    }
    return rows;
}

// Appends a newline to every line, matching the row ends that picture() writes.
std::string rows(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + '\n';
    return text;
}

// The background word 0xRRGGBB is split into the three channel arguments, so 0x404040 becomes 64,
// 64, 64; the clear then sets every pixel to it.
TCanvas canvasOf(int width, int height, std::uint32_t background = 0)
{
    TCanvas canvas(width, height);
    canvas.setClearColor(background >> 16, (background >> 8) & 0xFF, background & 0xFF);
    canvas.clearFrame();
    return canvas;
}

// Straight-colour image with one 0xAARRGGBB word per texel, handle at its top-left corner.
TImage imageOf(int width, int height, std::vector<std::uint32_t> pixels)
{
    // The handle is left at TImage's default, which the comment above gives as the top-left
    // corner.
    TImage image;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return image;
}

// A line of the given width on an 8x6 canvas, and the pixels it must set.
struct TLineCase
{
    // The line runs from (x1, y1) to (x2, y2); want is the expected picture as rows() builds it.
    float width, x1, y1, x2, y2;
    std::string want;
    const char* what;
};

// Each case gets its own black 8x6 canvas and is drawn in the canvas's default colour, so every
// pixel the line sets shows as '#'.
void expectLines(std::span<const TLineCase> cases)
{
    for (const TLineCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh canvas per case keeps one case's pixels out of the next case's picture.
        TCanvas canvas = canvasOf(8, 6);
        canvas.setLineWidth(c.width);
        canvas.drawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(picture(canvas), c.want);
    }
}

// Each channel is clamped to 0 to 255: (300, -5, 128) is stored as 0xFF0080, and (-1, 256, 7) as
// 0x00FF07.
TEST(CanvasState, ColoursAreClampedToBytes)
{
    TCanvas canvas(2, 1);
    canvas.setClearColor(300, -5, 128);
    canvas.clearFrame();
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF0080u);
    canvas.setDrawColor(-1, 256, 7);
    canvas.drawRect(1, 0, 1, 1);
    EXPECT_EQ(canvas.pixel(1, 0), 0x00FF07u);
    // The rect at x 1 must leave pixel 0, already cleared, unchanged.
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF0080u);
}

// With width 1 or less, a line sets exactly one pixel per column when shallow and one per row when
// steep, and both end pixels are always included.
TEST(CanvasLine, OnePixelLineSetsBothEndPixels)
{
    const std::string shallow = rows({
        "........",
        ".#......",
        "..##....",
        "....#...",
        ".....##.",
        "........",
    });
    // Each case changes one thing from the first: the direction, the width, or the slope; the last
    // is a line of zero length.
    const TLineCase cases[] = {
        {1.0f, 1.0f, 1.0f, 6.2f, 4.9f, shallow,
         "shallow: the last column's centre lies past the end, so the end's own row is used"},
        {1.0f, 6.2f, 4.9f, 1.0f, 1.0f, shallow, "the same line drawn backwards"},
        {0.25f, 1.0f, 1.0f, 6.2f, 4.9f, shallow, "a width below 1 draws the one-pixel line"},
        {1.0f, 1.0f, 0.5f, 3.9f, 5.2f,
         rows({
             ".#......",
             ".#......",
             "..#.....",
             "..#.....",
             "...#....",
             "...#....",
         }),
         "steep: one pixel per row"},
        {1.0f, 2.5f, 2.5f, 2.5f, 2.5f,
         rows({
             "........",
             "........",
             "..#.....",
             "........",
             "........",
             "........",
         }),
         "a point sets its pixel"},
    };
    expectLines(cases);
}

// A line from column 100 to 700 crosses 601 columns; each must hold exactly one set pixel, and the
// columns just outside, 99 and 701, none.
TEST(CanvasLine, GameHighlightHasOnePixelPerColumn)
{
    TCanvas canvas = canvasOf(800, 600);
    canvas.drawLine(100, 459, 700, 539);
    EXPECT_NE(canvas.pixel(100, 459), 0u);
    EXPECT_NE(canvas.pixel(700, 539), 0u);
    for (int x = 99; x <= 701; ++x)
    {
        int set = 0;
        for (int y = 0; y < 600; ++y)
            set += canvas.pixel(x, y) != 0;
        EXPECT_EQ(set, x == 99 || x == 701 ? 0 : 1) << "column " << x;
    }
}

// A wide line ends in a vertical edge when its slope is at most 1 and in a horizontal edge
// otherwise, and its body spans the width measured across that edge.
TEST(CanvasLine, WideLineEndsAreVerticalUpTo45DegreesElseHorizontal)
{
    const TLineCase cases[] = {
        {2.0f, 1.0f, 2.0f, 7.0f, 3.0f,
         rows({
             "........",
             ".###....",
             ".######.",
             "....###.",
             "........",
             "........",
         }),
         "shallow: vertical ends at x 1 and 7, column 7 outside"},
        {2.0f, 1.0f, 1.0f, 5.0f, 5.0f,
         rows({
             "........",
             ".#......",
             ".##.....",
             "..##....",
             "...##...",
             "....#...",
         }),
         "45 degrees counts as shallow"},
        {2.0f, 2.0f, 0.0f, 4.0f, 6.0f,
         rows({
             ".##.....",
             ".##.....",
             "..##....",
             "..##....",
             "..##....",
             "...##...",
         }),
         "steep: horizontal ends; centres on the left edge in, on the right edge out"},
        {2.0f, 3.0f, 1.0f, 3.0f, 4.0f,
         rows({
             "........",
             "..##....",
             "..##....",
             "..##....",
             "........",
             "........",
         }),
         "a vertical 2-pixel rail covers the columns either side of x"},
    };
    expectLines(cases);
}

// pixel() returns 0xRRGGBB, so a draw colour of (0, 0, 1) or (0, 0, 2) reads back as 1 or 2, which
// index ".ab" directly.
TEST(CanvasLine, SteepWideLinesSharingAnEndMeetWithoutOverlap)
{
    // The shared end segment, y 4.5 from x 3 to 5, runs through the centres of row 4: a
    // centre on a bottom edge is out, on a top edge in, so row 4 belongs to the second line.
    TCanvas canvas = canvasOf(8, 8);
    canvas.setLineWidth(2);
    canvas.setDrawColor(0, 0, 1);
    canvas.drawLine(2.0f, 0.5f, 4.0f, 4.5f);
    canvas.setDrawColor(0, 0, 2);
    canvas.drawLine(4.0f, 4.5f, 6.0f, 8.5f);
    std::string letters;
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
            letters += ".ab"[canvas.pixel(x, y)];
        letters += '\n';
    }
    EXPECT_EQ(letters, rows({
                           ".aa.....",
                           ".aa.....",
                           "..aa....",
                           "..aa....",
                           "...bb...",
                           "...bb...",
                           "....bb..",
                           "....bb..",
                       }));
}

// A width of 4 covers 4 rows in each column. At column 100 the centre line lies near y 460.07, so
// the rows run from about 458.07 to 462.07: rows 458 to 461 are set and row 462 is not. Column 700
// has its centre at 700.5, past the vertical end, so it stays empty.
TEST(CanvasLine, GameBarCoversColumns100To699FourRowsEach)
{
    TCanvas canvas = canvasOf(800, 600);
    canvas.setLineWidth(4);
    canvas.drawLine(100, 460, 700, 540);
    for (int x : {99, 100, 400, 699, 700})
    {
        int set = 0;
        for (int y = 0; y < 600; ++y)
            set += canvas.pixel(x, y) != 0;
        EXPECT_EQ(set, x == 99 || x == 700 ? 0 : 4) << "column " << x;
    }
    EXPECT_NE(canvas.pixel(100, 458), 0u);
    EXPECT_NE(canvas.pixel(100, 461), 0u);
    EXPECT_EQ(canvas.pixel(100, 462), 0u);
}

// Pixel centres on a left or top edge count as inside and those on a right or bottom edge as
// outside. So the rect from x 0.5 to 3.5 takes columns 0 to 2, the one from 3.5 to 7.5 takes
// columns 3 to 6, and the row at y 2.5 belongs to the rect below.
TEST(CanvasRect, RectsSharingEdgesNeitherOverlapNorLeaveGaps)
{
    TCanvas canvas = canvasOf(8, 6);
    // Shared edges at x 3.5 and y 2.5 run through pixel centres.
    canvas.setDrawColor(0, 0, 1);
    canvas.drawRect(0.5f, 0.5f, 3.0f, 4.0f);
    canvas.setDrawColor(0, 0, 2);
    canvas.drawRect(3.5f, 0.5f, 4.0f, 2.0f);
    canvas.setDrawColor(0, 0, 3);
    canvas.drawRect(3.5f, 2.5f, 4.0f, 2.0f);
    std::string letters;
    for (int y = 0; y < 6; ++y)
    {
        for (int x = 0; x < 8; ++x)
            letters += ".abc"[canvas.pixel(x, y)];
        letters += '\n';
    }
    EXPECT_EQ(letters, rows({
                           "aaabbbb.",
                           "aaabbbb.",
                           "aaacccc.",
                           "aaacccc.",
                           "........",
                           "........",
                       }));
}

// A 2 x 4 rect at (1, 1) scaled by (2, 0.5) becomes 4 x 2 with its corner still at (1, 1): columns
// 1 to 4, rows 1 and 2.
TEST(CanvasRect, ScaleIsAboutTheCorner)
{
    TCanvas canvas = canvasOf(8, 6);
    canvas.setDrawScale(2.0f, 0.5f);
    canvas.drawRect(1, 1, 2, 4);
    EXPECT_EQ(picture(canvas), rows({
                                   "........",
                                   ".####...",
                                   ".####...",
                                   "........",
                                   "........",
                                   "........",
                               }));
}

// The box runs from x to x + 10. At (0.5, 1.25) it no longer lines up with the pixel grid, and the
// picture loses its symmetry.
TEST(CanvasOval, TenPixelDiscAtFractionalPositions)
{
    struct Case
    {
        float x, y;
        std::string want;
    };
    // Expected pixels: centres inside the 16-gon inscribed in the box, by an independent
    // point-in-polygon test.
    const Case cases[] = {
        {1.0f, 1.0f,
         rows({
             "............",
             "....####....",
             "..########..",
             "..########..",
             ".##########.",
             ".##########.",
             ".##########.",
             ".##########.",
             "..########..",
             "..########..",
             "....####....",
             "............",
         })},
        {0.5f, 1.25f,
         rows({
             "............",
             "....###.....",
             "..#######...",
             ".#########..",
             ".#########..",
             ".#########..",
             ".#########..",
             ".#########..",
             ".#########..",
             "..#######...",
             "...#####....",
             "............",
         })},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "oval at " << c.x << ", " << c.y);
        TCanvas canvas = canvasOf(12, 12);
        canvas.drawOval(c.x, c.y, 10, 10);
        EXPECT_EQ(picture(canvas), c.want);
    }
}

// Texel (0, 0) lands on pixel (1, 1), (1, 0) on (2, 1), (0, 1) on (1, 2) and (1, 1) on (2, 2).
// Alpha 127 and 128 blend to the same colour, but only 128 passes the masked threshold.
TEST(CanvasImage, MaskedAndAlphaModesAndColourMultiply)
{
    // Straight colour (200, 100, 50) at alpha 0, 127, 128 and 255.
    const TImage image = imageOf(2, 2, {0x00C86432, 0x7FC86432, 0x80C86432, 0xFFC86432});
    struct Case
    {
        TBlendMode mode;
        int r, g, b;
        std::uint32_t want[4];
        const char* what;
    };
    // Colour multiply scales each channel by the draw colour over 255: red 200 * 128 / 255 gives
    // about 100 (0x64), and blue times 0 gives 0. Blending at one half over 64 then gives 0x52,
    // 0x52 and 0x20.
    const Case cases[] = {
        {TBlendMode::alpha,
         255,
         255,
         255,
         {grey64, 0x845239, 0x845239, 0xC86432},
         "alpha: src * a + dst * (1 - a)"},
        {TBlendMode::masked,
         255,
         255,
         255,
         {grey64, grey64, 0xC86432, 0xC86432},
         "masked: alpha 128 and up drawn opaque in the straight colour"},
        {TBlendMode::alpha,
         128,
         255,
         0,
         {grey64, 0x525220, 0x525220, 0x646400},
         "alpha, colour-multiplied"},
        {TBlendMode::masked,
         128,
         255,
         0,
         {grey64, grey64, 0x646400, 0x646400},
         "masked, colour-multiplied"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TCanvas canvas = canvasOf(4, 4, grey64);
        canvas.setBlendMode(c.mode);
        canvas.setDrawColor(c.r, c.g, c.b);
        canvas.drawImage(&image, 1, 1);
        EXPECT_EQ(canvas.pixel(1, 1), c.want[0]);
        EXPECT_EQ(canvas.pixel(2, 1), c.want[1]);
        EXPECT_EQ(canvas.pixel(1, 2), c.want[2]);
        EXPECT_EQ(canvas.pixel(2, 2), c.want[3]);
        // The first row of the picture, four pixels and its newline, must still be all background,
        // so nothing lands outside the image.
        EXPECT_EQ(picture(canvas, grey64).substr(0, 5), "....\n");
    }
}

// With handle (2, 2) placed at (4, 4) and scale 0.75, the 4-texel image spans 4 - 1.5 to 4 + 1.5.
TEST(CanvasImage, ScaleIsAboutTheHandle)
{
    // Opaque 4 x 4 image: red 255 in odd columns, green 255 in odd rows, else 0.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.push_back(0xFF000000u | std::uint32_t(255 * (x % 2)) << 16 |
                             std::uint32_t(255 * (y % 2)) << 8);
    TImage image = imageOf(4, 4, pixels);
    image.handleX = 2.0f;
    image.handleY = 2.0f;
    TCanvas canvas = canvasOf(8, 8, 0x0000FF);
    canvas.setDrawScale(0.75f, 0.75f);
    canvas.drawImage(&image, 4, 4);
    // The 3 x 3 pixel rectangle from 2.5 to 5.5 covers columns and rows 2 to 4, which read
    // texel positions 0, 0.83 and 2.17, weights rounded to 256ths: 0, 255 * 213 / 256 and
    // 255 * 43 / 256.
    EXPECT_EQ(picture(canvas, 0x0000FF), rows({
                                             "........",
                                             "........",
                                             "..###...",
                                             "..###...",
                                             "..###...",
                                             "........",
                                             "........",
                                             "........",
                                         }));
    // The weights 255 * 213 / 256 = 212.2 and 255 * 43 / 256 = 42.8 round to 212 and 43. Red comes
    // from the column, green from the row, and blue is 0 because the opaque image hides the blue
    // background.
    const std::uint32_t level[] = {0, 212, 43};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(canvas.pixel(2 + i, 2 + j), level[i] << 16 | level[j] << 8)
                << "pixel " << 2 + i << ", " << 2 + j;
}

// At scale 2, pixel column 1 samples texel position 0.25 and column 2 position 0.75.
// Premultiplied, column 1 is red at alpha 0.75 over white, giving green and blue 255 * 0.25 = 64
// (0x40); column 2 gives 191 (0xBF). Columns 0 and 3 clamp to one texel: full red and untouched
// white.
TEST(CanvasImage, TransparentTexelsDoNotDarkenFilteredEdges)
{
    // Opaque red beside transparent black, doubled over white: the blended edge pixels keep
    // full red, as filtering premultiplied colour gives.
    const TImage image = imageOf(2, 1, {0xFFFF0000, 0x00000000});
    TCanvas canvas = canvasOf(5, 2, 0xFFFFFF);
    canvas.setBlendMode(TBlendMode::alpha);
    canvas.setDrawScale(2.0f, 2.0f);
    canvas.drawImage(&image, 0, 0);
    const std::uint32_t want[] = {0xFF0000, 0xFF4040, 0xFFBFBF, 0xFFFFFF, 0xFFFFFF};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(canvas.pixel(x, 1), want[x]) << "column " << x;
}

// Every texel after the first has the same colour. The 160-pixel frame shows only the first two
// texels' span, so the small image, clamped at its last texel, and the large one must give
// identical pixels.
TEST(CanvasImage, LargeDrawsSampleLikeSmallOnes)
{
    // At scale 100, a 2-texel image is small enough to keep resampled whole and a 300-texel
    // one is not; where the two show the same texels they must agree pixel for pixel.
    std::vector<std::uint32_t> wide(300, 0xC0F08010);
    wide[0] = 0xFF2050A0;
    const TImage small = imageOf(2, 1, {wide[0], wide[1]});
    const TImage large = imageOf(300, 1, wide);
    TCanvas a = canvasOf(160, 40, grey64), b = canvasOf(160, 40, grey64);
    for (TCanvas* canvas : {&a, &b})
    {
        canvas->setBlendMode(TBlendMode::alpha);
        canvas->setDrawScale(100.0f, 100.0f);
    }
    a.drawImage(&small, 3.3f, -20.6f);
    b.drawImage(&large, 3.3f, -20.6f);
    // Pixel (10, 10) lies inside the drawn image, so the comparison below cannot pass with both
    // canvases left blank.
    ASSERT_NE(a.pixel(10, 10), grey64);
    EXPECT_EQ(std::vector<std::uint32_t>(a.pixels(), a.pixels() + 160 * 40),
              std::vector<std::uint32_t>(b.pixels(), b.pixels() + 160 * 40));
}

TEST(CanvasImage, ACopyDrawsItsOwnPixelsAndRedrawsFollowTheScale)
{
    TImage image = imageOf(1, 1, {0xFF112233});
    TCanvas canvas = canvasOf(4, 3);
    canvas.drawImage(&image, 0, 0);
    // A copy of a drawn image starts without its memo, so it may still be changed.
    TImage copy = image;
    copy.pixels[0] = 0xFF445566;
    canvas.drawImage(&copy, 1, 0);
    // Each copy shows its own colour, so the change to the copy's pixels after image was drawn
    // takes effect.
    EXPECT_EQ(canvas.pixel(0, 0), 0x112233u);
    EXPECT_EQ(canvas.pixel(1, 0), 0x445566u);
    // At scale 2 the 1 x 1 image at (2, 1) covers columns 2 and 3 of rows 1 and 2.
    canvas.setDrawScale(2.0f, 2.0f);
    canvas.drawImage(&image, 2, 1);
    EXPECT_EQ(picture(canvas), rows({
                                   "##..",
                                   "..##",
                                   "..##",
                               }));
}

// The overlap test reads the canvas's draw scale. Unscaled, 2-wide images at x 0 and 4 span 0 to 2
// and 4 to 6 and do not meet; at scale 3 they span 0 to 6 and 4 to 10.
TEST(CanvasImage, OverlapUsesTheDrawScale)
{
    const TImage solid = imageOf(2, 2, std::vector<std::uint32_t>(4, 0xFF000000));
    TCanvas canvas(1, 1);
    EXPECT_FALSE(canvas.imagesOverlap(solid, 0, 0, solid, 4, 0));
    canvas.setDrawScale(3.0f, 3.0f);
    EXPECT_TRUE(canvas.imagesOverlap(solid, 0, 0, solid, 4, 0));
}

// A font with two glyphs: 'A', a solid 2 x 3 block one pixel right of the pen and two above
// the baseline, and 'B', a 4 x 1 strip of coverage 0, 127, 128 and 255; ascent 3.
TFont testFont()
{
    // Glyphs are indexed from TFont::firstChar, so 'A' sits at 'A' - firstChar.
    TFont::TGlyphs glyphs;
    TGlyph& a = glyphs['A' - TFont::firstChar];
    // The fields follow the comment above: 1 right of the pen, 2 above the baseline, 2 wide, 3
    // tall, then 4, and six full-coverage bytes.
    a = {1, 2, 2, 3, 4, std::vector<std::uint8_t>(6, 255)};
    glyphs['B' - TFont::firstChar] = {0, 0, 4, 1, 4, {0, 127, 128, 255}};
    return TFont(3, 4, std::move(glyphs));
}

// Text positions drop their fractions: at (0.7, 0.2) the pen sits at (0, 0), so the first 'A'
// takes columns 1 and 2 and the second, one advance of 4 on, columns 5 and 6, rows 1 to 3.
TEST(CanvasText, TopLeftPlacementAndWholePixelAdvances)
{
    const TFont font = testFont();
    TCanvas canvas = canvasOf(8, 6);
    canvas.setTextFont(&font);
    // The pen starts at (0, 0) and the baseline at 3; 'A' lands 1 right of the pen, 2 above it.
    canvas.drawText("AA", 0.7f, 0.2f);
    EXPECT_EQ(picture(canvas), rows({
                                   "........",
                                   ".##..##.",
                                   ".##..##.",
                                   ".##..##.",
                                   "........",
                                   "........",
                               }));
}

// The strip's coverage 0, 127, 128 and 255 matches the alphas in the image test, and the expected
// colours match too: coverage acts as alpha, and in masked mode as the same threshold at 128.
TEST(CanvasText, CoverageBlendsInAlphaModeAndThresholdsInMaskedMode)
{
    const TFont font = testFont();
    struct Case
    {
        TBlendMode mode;
        std::uint32_t want[4];
    };
    const Case cases[] = {
        {TBlendMode::alpha, {grey64, 0x845239, 0x845239, 0xC86432}},
        {TBlendMode::masked, {grey64, grey64, 0xC86432, 0xC86432}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode == TBlendMode::alpha ? "alpha" : "masked");
        TCanvas canvas = canvasOf(4, 4, grey64);
        canvas.setTextFont(&font);
        canvas.setBlendMode(c.mode);
        canvas.setDrawColor(200, 100, 50);
        canvas.drawText("B", 0, -2);  // baseline 1: the strip lies on row 1
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(x, 1), c.want[x]) << "column " << x;
    }
}

// An ascent of 12, and "Score: 0", 8 characters measuring 64, give 8 pixels of advance per
// character.
TEST(CanvasText, BuiltinFontCapitalsSitOnTheBaseline)
{
    const TFont& font = TFont::builtin();
    EXPECT_EQ(font.ascent(), 12);
    EXPECT_EQ(font.textWidth("Score: 0"), 64);
    TCanvas canvas = canvasOf(24, 16);
    canvas.setTextFont(nullptr);
    canvas.drawText("HE", 0, 0);
    // Capitals are 10 rows tall, the last on the row above the baseline (row 12).
    EXPECT_EQ(picture(canvas), rows({
                                   "........................",
                                   "........................",
                                   "#.....#.#######.........",
                                   "#.....#.#...............",
                                   "#.....#.#...............",
                                   "#.....#.#...............",
                                   "#######.#####...........",
                                   "#.....#.#...............",
                                   "#.....#.#...............",
                                   "#.....#.#...............",
                                   "#.....#.#...............",
                                   "#.....#.#######.........",
                                   "........................",
                                   "........................",
                                   "........................",
                                   "........................",
                               }));
    // Every character but the first must have at least one full-coverage pixel, so no glyph of the
    // builtin font is blank.
    for (int c = TFont::firstChar + 1; c <= TFont::lastChar; ++c)
    {
        const std::vector<std::uint8_t>& coverage = font.glyph(char(c)).coverage;
        EXPECT_NE(std::count(coverage.begin(), coverage.end(), 255), 0) << "character " << c;
    }
}

// Each case must leave the frame either untouched or drawn only inside it; a huge scale or width
// is clipped to the frame's edges rather than dropped.
TEST(CanvasClipping, HostileInputsDrawNothingOrOnlyInsideTheFrame)
{
    const TImage image = imageOf(2, 2, std::vector<std::uint32_t>(4, 0xFF808080));
    TImage noPixels = imageOf(4, 4, {0xFF808080});
    TImage nanHandle = image;
    nanHandle.handleX = nan;
    const std::string nothing = picture(canvasOf(8, 6));
    const std::string everything = rows({
        "########",
        "########",
        "########",
        "########",
        "########",
        "########",
    });
    struct Case
    {
        std::function<void(TCanvas&)> draw;
        std::string want;
        const char* what;
    };
    // scaled and widened wrap a draw so that a setting is applied first on the same canvas.
    const auto scaled = [](float sx, float sy, std::function<void(TCanvas&)> draw)
    {
        return [=](TCanvas& c)
        {
            c.setDrawScale(sx, sy);
            draw(c);
        };
    };
    const auto widened = [](float w, std::function<void(TCanvas&)> draw)
    {
        return [=](TCanvas& c)
        {
            c.setLineWidth(w);
            draw(c);
        };
    };
    const auto rect = [](TCanvas& c) { c.drawRect(1, 1, 4, 4); };
    const auto oval = [](TCanvas& c) { c.drawOval(1, 1, 4, 4); };
    const auto img = [&](TCanvas& c) { c.drawImage(&image, 1, 1); };
    const auto line = [](TCanvas& c) { c.drawLine(1, 1, 5, 3); };
    // Examples: at scale 1e30 the rect at (1, 1) covers from column and row 1 to the frame's
    // edges; a 4-wide line at y 3 covers rows 1 to 4; noPixels claims 4 x 4 but holds one word and
    // draws nothing.
    const Case cases[] = {
        {[](TCanvas& c) { c.drawRect(1e30f, 1e30f, 10, 10); }, nothing, "rect far off"},
        {[](TCanvas& c) { c.drawRect(-1e30f, -1e30f, 2e30f, 2e30f); }, everything,
         "rect over the whole frame"},
        {[](TCanvas& c) { c.drawRect(nan, 0, 4, 4); }, nothing, "rect at NaN"},
        {[](TCanvas& c) { c.drawRect(0, 0, inf, 4); }, nothing, "rect infinitely wide"},
        {[](TCanvas& c) { c.drawRect(0, 0, -3, 4); }, nothing, "rect of negative width"},
        {[](TCanvas& c) { c.drawRect(0, 0, 4, 0); }, nothing, "rect of no height"},
        {scaled(nan, 1, rect), nothing, "rect at NaN scale"},
        {scaled(1, inf, rect), nothing, "rect at infinite scale"},
        {scaled(0, 1, rect), nothing, "rect at scale 0"},
        {scaled(-1, 1, rect), nothing, "rect at negative scale"},
        {scaled(1e30f, 1e30f, rect),
         rows({
             "........",
             ".#######",
             ".#######",
             ".#######",
             ".#######",
             ".#######",
         }),
         "rect at a huge scale"},
        {[](TCanvas& c) { c.drawOval(-1e30f, -1e30f, 2e30f, 2e30f); }, everything,
         "oval over the whole frame"},
        {[](TCanvas& c) { c.drawOval(-3e38f, 2, 3e38f, 3e38f); }, nothing, "oval near float max"},
        {[](TCanvas& c) { c.drawOval(1, 1, nan, 4); }, nothing, "oval of NaN width"},
        {[](TCanvas& c) { c.drawOval(1, 1, -4, 4); }, nothing, "oval of negative width"},
        {scaled(1, nan, oval), nothing, "oval at NaN scale"},
        {[](TCanvas& c) { c.drawLine(-1e30f, 3, 1e30f, 3); },
         rows({
             "........",
             "........",
             "........",
             "########",
             "........",
             "........",
         }),
         "one-pixel line across"},
        {[](TCanvas& c) { c.drawLine(3, -1e30f, 3, 1e30f); },
         rows({
             "...#....",
             "...#....",
             "...#....",
             "...#....",
             "...#....",
             "...#....",
         }),
         "one-pixel line down"},
        {widened(4, [](TCanvas& c) { c.drawLine(-1e30f, 3, 1e30f, 3); }),
         rows({
             "........",
             "########",
             "########",
             "########",
             "########",
             "........",
         }),
         "wide line across"},
        {widened(1e30f, line),
         rows({
             ".####...",
             ".####...",
             ".####...",
             ".####...",
             ".####...",
             ".####...",
         }),
         "line 1e30 wide: its vertical ends stay at x 1 and 5"},
        {[](TCanvas& c) { c.drawLine(0, -0.5f, 7, -0.5f); }, nothing,
         "one-pixel line just above the frame"},
        {[](TCanvas& c) { c.drawLine(1e30f, -1e30f, 2e30f, 1e30f); }, nothing,
         "one-pixel line crossing the frame's rows far to the right"},
        {[](TCanvas& c) { c.drawLine(nan, 0, 4, 4); }, nothing, "line from NaN"},
        {[](TCanvas& c) { c.drawLine(0, 0, 4, inf); }, nothing, "line to infinity"},
        {widened(nan, line), nothing, "line of NaN width"},
        {widened(inf, line), nothing, "line of infinite width"},
        {[&](TCanvas& c) { c.drawImage(&image, 1e30f, 1); }, nothing, "image far right"},
        {[&](TCanvas& c) { c.drawImage(&image, -1e30f, -1e30f); }, nothing, "image far up left"},
        {[&](TCanvas& c) { c.drawImage(&image, 1, nan); }, nothing, "image at NaN"},
        {[&](TCanvas& c) { c.drawImage(&nanHandle, 1, 1); }, nothing, "image with a NaN handle"},
        {[&](TCanvas& c) { c.drawImage(&noPixels, 1, 1); }, nothing, "image missing its pixels"},
        {[](TCanvas& c) { c.drawImage(nullptr, 1, 1); }, nothing, "no image"},
        {scaled(1e30f, 1e30f, img),
         rows({
             "........",
             ".#######",
             ".#######",
             ".#######",
             ".#######",
             ".#######",
         }),
         "image at a huge scale"},
        {scaled(1e-30f, 1e-30f, img), nothing, "image at a tiny scale"},
        {scaled(inf, 1, img), nothing, "image at infinite scale"},
        {scaled(-1, -1, img), nothing, "image at negative scale"},
        {[](TCanvas& c) { c.drawText("HHH", -12, -3); },
         rows({
             "..#.#...",
             "..#.#...",
             "..#.#...",
             "###.####",
             "..#.#...",
             "..#.#...",
         }),
         "text hanging off the top left"},
        {[](TCanvas& c) { c.drawText("H", 1e30f, 0); }, nothing, "text far right"},
        {[](TCanvas& c) { c.drawText(std::string(1000, 'H'), -1e30f, 0); }, nothing,
         "long text far left"},
        {[](TCanvas& c) { c.drawText("H", 0, nan); }, nothing, "text at NaN"},
    };
    // Alpha mode is set so images and text blend their coverage rather than threshold it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TCanvas canvas = canvasOf(8, 6);
        canvas.setBlendMode(TBlendMode::alpha);
        // For "text hanging off the top left" the builtin H is 8 wide: at x -12 both bars lie off
        // the frame; at -4 the right bar is column 2 and the crossbar columns 0 to 2; at 4 the
        // left bar is column 4 and the crossbar columns 4 to 7. With y -3 the crossbar lands on
        // row 3.
        c.draw(canvas);
        EXPECT_EQ(picture(canvas), c.want);
    }
}

// Asserts only the size: a draw into no pixels at all that writes anyway shows only under
// AddressSanitizer (-DQUORVELDAN_SANITIZE=ON, as CI builds it).
TEST(CanvasClipping, EmptyCanvasesTakeAnyDraw)
{
    const TImage image = imageOf(1, 1, {0xFFFFFFFF});
    // A zero size and either size negative must each give an empty canvas.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{-5, 4}, std::pair{4, -5}})
    {
        TCanvas canvas(w, h);
        EXPECT_EQ(canvas.width() * canvas.height(), 0);
        canvas.clearFrame();
        canvas.drawRect(-10, -10, 100, 100);
        canvas.drawOval(-10, -10, 100, 100);
        canvas.drawLine(-10, -10, 100, 100);
        canvas.setLineWidth(3);
        canvas.drawLine(-10, -10, 100, 100);
        canvas.drawImage(&image, 0, 0);
        canvas.drawText("H", 0, 0);
        canvas.pixels();  // the draws are rasterised here
    }
}

// Frames of random draws, many of them repeats or small changes of the frame before, some
// drawn over it without a clear, some looked at half drawn. Each must show exactly what a
// fresh canvas given the same draws shows, and every pixel that differs from the frame before
// must be in one of the areas reported changed, which never overlap.
TEST(CanvasChanges, ReportedAreasCoverEveryChangedPixelAndRepeatsStayExact)
{
    // The random test works on a 40 x 30 canvas. The two images, one opaque and one with mixed
    // alphas including 0, cover both blend paths.
    constexpr int width = 40, height = 30;
    const TImage opaque = imageOf(5, 4, std::vector<std::uint32_t>(20, 0xFF3060A0));
    const TImage translucent = imageOf(3, 3,
                                       {0x80FF0000, 0xFF00FF00, 0x400000FF, 0, 0xC0808080,
                                        0x10FFFFFF, 0xFF000000, 0x80101010, 0x20FF00FF});
    const TFont font = testFont();
    struct TOp
    {
        // Kinds 0 to 4 are settings, 5 to 9 draws and 10 a clear with its colour; the settings'
        // numbers double as indexes into state below.
        int kind;  // 0 .. 10, as apply() reads it
        float a, b, c, d;
        std::string text;
    };
    using TFrameOps = std::vector<TOp>;
    const auto apply = [&](TCanvas& canvas, const TOp& op)
    {
        // Masking to a byte turns any coordinate, negative ones included, into a valid channel or
        // choice.
        const int byte = int(op.a) & 0xFF;
        switch (op.kind)
        {
        case 0: canvas.setDrawColor(byte, int(op.b) & 0xFF, int(op.c) & 0xFF); break;
        case 1: canvas.setBlendMode(byte % 2 ? TBlendMode::alpha : TBlendMode::masked); break;
        // Coordinates from -5 to 45 give scales from -0.625 to 5.625, zero and negative included,
        // and line widths from -1.25 to 11.25.
        case 2: canvas.setDrawScale(op.c / 8.0f, op.d / 8.0f); break;
        case 3: canvas.setLineWidth(op.d / 4.0f); break;
        case 4: canvas.setTextFont(byte % 2 ? &font : nullptr); break;
        case 5: canvas.drawLine(op.a, op.b, op.c, op.d); break;
        case 6: canvas.drawOval(op.a, op.b, op.c, op.d); break;
        case 7: canvas.drawRect(op.a, op.b, op.c, op.d); break;
        case 8: canvas.drawImage(byte % 2 ? &opaque : &translucent, op.a, op.b); break;
        case 9: canvas.drawText(op.text, op.a, op.b); break;
        case 10:
            canvas.setClearColor(byte, byte, 255 - byte);
            canvas.clearFrame();
            break;
        }
    };
    // The fixed seed makes every run draw the same 1500 frames, so a failure repeats.
    std::mt19937 random(20261216);
    const auto number = [&](int lo, int hi)
    { return std::uniform_int_distribution(lo, hi)(random); };
    // Quarter steps from -5 to 45 reach a little past every edge of the 40 x 30 frame.
    const auto coordinate = [&]() { return float(number(-20, 180)) / 4.0f; };
    const auto randomOp = [&]()
    {
        // The kind stops at 9, so only randomFrame and case 7 bring a clear.
        TOp op{number(0, 9), coordinate(), coordinate(), coordinate(), coordinate(), ""};
        if (op.kind == 9)
            op.text = std::string(std::size_t(number(0, 3)), "AB A"[number(0, 3)]);
        return op;
    };
    const auto randomFrame = [&]()
    {
        // Every random frame starts with a clear whose colour byte is 0, 60, 120 or 180.
        TFrameOps ops{{10, float(number(0, 3) * 60), 0, 0, 0, ""}};
        for (int n = number(0, 12); n > 0; --n)
            ops.push_back(randomOp());
        return ops;
    };

    TCanvas canvas(width, height);
    // The replay list is the settings still in force, then the clear, then each op after it.
    std::vector<TOp> sinceClear;              // what a fresh canvas needs to show the same
    std::array<std::optional<TOp>, 5> state;  // the last of each setting but the clear colour
    TFrameOps last = randomFrame();
    // The first pixels() call happens before any draw, giving the baseline the first frame is
    // checked against.
    std::vector<std::uint32_t> before(canvas.pixels(), canvas.pixels() + width * height);
    // Drops the whole-frame report a new canvas gives, so the first frame's areas cover only what
    // it changed.
    canvas.takeChangedAreas();
    int unchangedFrames = 0, partlyChangedFrames = 0;
    for (int frame = 0; frame < 1500; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        TFrameOps ops = last;
        // Cases 0 and 1 repeat the frame, 2 replaces one op, 3 and 4 nudge one field, 5 inserts an
        // op after the clear, 6 makes a new frame, 7 changes only the clear colour, and the rest
        // draw two ops over the frame before.
        switch (number(0, 9))
        {
        case 0:
        case 1: break;  // the same frame again
        case 2: ops[std::size_t(number(0, int(ops.size()) - 1))] = randomOp(); break;
        case 3:
        case 4:
        {
            // One argument, or the text, of one draw or setting: the least a frame can differ.
            TOp& op = ops[std::size_t(number(ops.size() > 1 ? 1 : 0, int(ops.size()) - 1))];
            float* fields[] = {&op.a, &op.b, &op.c, &op.d};
            const int field = number(0, 4);
            if (field == 4)
                op.text += 'A';
            else
                *fields[field] += 1.0f;
            break;
        }
        case 5: ops.insert(ops.begin() + number(1, int(ops.size())), randomOp()); break;
        case 6: ops = randomFrame(); break;
        case 7: ops[0].a = float(number(0, 3) * 60); break;  // another clear colour
        default: ops = {randomOp(), randomOp()};             // over the frame before
        }
        // In a quarter of frames the pixels are read before op lookAt; lookAt equal to ops.size(),
        // or -1 cast to the largest size_t, never matches and means no look.
        const std::size_t lookAt = std::size_t(number(0, 3) == 0 ? number(0, int(ops.size())) : -1);
        for (std::size_t i = 0; i < ops.size(); ++i)
        {
            // Reading pixels mid-frame forces the draws so far to be rasterised, so the rest of
            // the frame must build on them correctly.
            if (i == lookAt)
                canvas.pixels();
            apply(canvas, ops[i]);
            if (ops[i].kind == 10)
            {
                // The state set before the clear still holds after it.
                sinceClear.clear();
                for (const std::optional<TOp>& set : state)
                    if (set)
                        sinceClear.push_back(*set);
            }
            else if (ops[i].kind < int(state.size()))
                state[std::size_t(ops[i].kind)] = ops[i];
            sinceClear.push_back(ops[i]);
        }
        // last only keeps frames that start with a clear, so a frame drawn over the one before is
        // never the base for the next mutation.
        if (ops[0].kind == 10)
            last = ops;

        // Settings never made keep their defaults on both canvases, so replaying sinceClear is
        // enough to match.
        TCanvas fresh(width, height);
        for (const TOp& op : sinceClear)
            apply(fresh, op);
        const std::vector<std::uint32_t> now(canvas.pixels(), canvas.pixels() + width * height);
        // ASSERT stops at the first frame that differs, before the change checks compare against a
        // wrong baseline.
        ASSERT_EQ(now, std::vector<std::uint32_t>(fresh.pixels(), fresh.pixels() + width * height));

        // Counts how many reported areas hold each pixel: more than 1 means areas overlap, 0 on a
        // changed pixel means a change was missed.
        std::vector<int> reported(std::size_t(width) * height, 0);
        int previousFirst = -1;
        for (const TArea& area : canvas.takeChangedAreas())
        {
            // Areas must come sorted by first row, and each must be a non-empty box inside the
            // frame.
            ASSERT_LE(previousFirst, area.rows.first) << "in order of first rows";
            ASSERT_TRUE(0 <= area.rows.first && area.rows.first < area.rows.end &&
                        area.rows.end <= height);
            ASSERT_TRUE(0 <= area.left && area.left < area.right && area.right <= width);
            for (int y = area.rows.first; y < area.rows.end; ++y)
                for (int x = area.left; x < area.right; ++x)
                    ++reported[std::size_t(y) * width + x];
            previousFirst = area.rows.first;
        }
        int changedPixels = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
        {
            ASSERT_LE(reported[i], 1) << "areas overlap at pixel " << i;
            // A reported pixel need not have changed, but every changed pixel must be reported.
            EXPECT_TRUE(reported[i] || now[i] == before[i]) << "pixel " << i;
            changedPixels += reported[i];
        }
        // A frame with no pixel reported shows the repeat was skipped; one with some but not all
        // shows a partial report.
        unchangedFrames += changedPixels == 0;
        partlyChangedFrames += changedPixels > 0 && changedPixels < width * height;
        before = now;
    }
    // Both the skipped repeat and the partial report were put to the test.
    EXPECT_GT(unchangedFrames, 100);
    EXPECT_GT(partlyChangedFrames, 100);
}

// The game's case: a frame drawn again shows nothing new, and a moved rectangle only the
// rows it left and reached, in the columns around it, though other draws share those rows.
TEST(CanvasChanges, RepeatedFrameReportsNothingAndAMoveOnlyItsArea)
{
    // TArea holds rows {first, end}, then left and right; a new canvas reports the whole frame,
    // rows 0 to 20 and columns 0 to 40.
    TCanvas canvas(40, 20);
    const std::vector<TArea> whole = {{{0, 20}, 0, 40}};
    EXPECT_EQ(canvas.takeChangedAreas(), whole) << "a new canvas";
    const auto frame = [&canvas](float y)
    {
        canvas.setClearColor(255, 255, 255);
        canvas.clearFrame();
        canvas.setDrawColor(0, 0, 0);
        canvas.drawRect(20, y, 4, 3);
        canvas.drawText("A", 30, 0);
    };
    // Taking the areas after the first frame makes the next frame compare against it.
    frame(2.0f);
    canvas.takeChangedAreas();
    frame(2.0f);
    EXPECT_TRUE(canvas.takeChangedAreas().empty());
    frame(4.0f);
    // The 3-row rect moves from rows 2 to 4 to rows 4 to 6, so rows 2 up to 7 change, and only in
    // its columns 20 to 24; the text at x 30 on rows 0 to 1 is not touched.
    EXPECT_EQ(canvas.takeChangedAreas(), (std::vector<TArea>{{{2, 7}, 20, 24}}));
    // Assigning a new canvas resets its baseline, so it reports the whole frame again.
    canvas = TCanvas(40, 20);
    EXPECT_EQ(canvas.takeChangedAreas(), whole) << "assigned anew";
}

// Two draws that move in one band of rows, each in columns of its own, change only their own
// rows there.
TEST(CanvasChanges, DrawsSharingABandKeepTheirOwnRows)
{
    TCanvas canvas(40, 8);
    const auto frame = [&canvas](float down)
    {
        canvas.clearFrame();
        canvas.drawRect(0, down, 4, 2);
        canvas.drawRect(20, 5 + down, 4, 2);
    };
    frame(0.0f);
    canvas.takeChangedAreas();
    frame(1.0f);
    // Each rect moves down one row: the first changes rows 0 to 3 of columns 0 to 4, the second
    // rows 5 to 8 of columns 20 to 24, without merging into one wide area.
    EXPECT_EQ(canvas.takeChangedAreas(), (std::vector<TArea>{{{0, 3}, 0, 4}, {{5, 8}, 20, 24}}));
}

// A new image or font made in the storage of one the frame before drew takes its address;
// the frame drawn with it is still a new frame.
TEST(CanvasChanges, ANewImageOrFontWhereAFreedOneWasIsDrawnAnew)
{
    // A 2 x 1 canvas: the image covers pixel 0, and text at baseline 3 puts the test font's 'A' on
    // rows 1 to 3, all off the frame, so pixel 1 stays black.
    TCanvas canvas = canvasOf(2, 1);
    std::optional<TImage> image;
    std::optional<TFont> font;
    const auto frame = [&]
    {
        canvas.clearFrame();
        canvas.drawImage(&*image, 0, 0);
        canvas.setTextFont(&*font);
        canvas.drawText("A", 0, 0);
        // Taking the areas each frame makes each frame compare against the one before it.
        canvas.takeChangedAreas();
    };
    image.emplace(imageOf(1, 1, {0xFF112233}));
    font.emplace(testFont());
    frame();
    EXPECT_EQ(canvas.pixel(0, 0), 0x112233u);
    EXPECT_EQ(canvas.pixel(1, 0), 0u);

    const TImage* before = &*image;
    image.emplace(imageOf(1, 1, {0xFF445566}));
    // The new image must take the old one's address, or the test would not cover reuse of an
    // address.
    ASSERT_EQ(&*image, before);
    frame();
    EXPECT_EQ(canvas.pixel(0, 0), 0x445566u);

    TFont::TGlyphs glyphs;
    // One pixel, 1 right of the pen and 3 above the baseline at 3, lands on row 0, column 1.
    glyphs['A' - TFont::firstChar] = {1, 3, 1, 1, 2, {255}};  // one pixel at (1, 0)
    // Emplacing into the same optional reuses its storage, so the new font takes the old one's
    // address.
    font.emplace(3, 4, std::move(glyphs));
    frame();
    // The draw colour is never set in this test, so the glyph is drawn in the default colour,
    // which reads back as 0xFFFFFF.
    EXPECT_EQ(canvas.pixel(1, 0), 0xFFFFFFu);
}

}  // namespace
