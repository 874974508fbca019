// tests/font_test.cpp
// TrueType loading: glyph bitmaps the right way up with their offsets and whole-pixel
// advances, and every damaged or foreign file refused with its reason.
#include <platform/font.h>

#include <tests/support/temp_folder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr const char* dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::uint32_t bigEndian(const TBytes& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The font with its glyph outlines zeroed: every glyph then has no contours, and FreeType
// opens the face without complaint. The table directory starts at byte 12, 16 bytes a
// table: tag, checksum, offset, length.
TBytes withEmptyOutlines(TBytes font)
{
    const std::size_t tables = std::size_t(font[4]) << 8 | font[5];
    for (std::size_t i = 0; i < tables; ++i)
    {
        const std::size_t record = 12 + 16 * i;
        if (std::memcmp(&font[record], "glyf", 4) == 0)
        {
            const std::size_t offset = bigEndian(font, record + 8);
            const std::size_t length = bigEndian(font, record + 12);
            std::fill_n(font.begin() + long(offset), length, 0);
        }
    }
    return font;
}

TBytes prefix(const TBytes& bytes, std::size_t length)
{
    return TBytes(bytes.begin(), bytes.begin() + long(length));
}

int ink(const TGlyph& glyph, int row)
{
    int sum = 0;
    for (int x = 0; x < glyph.width; ++x)
        sum += glyph.coverage[std::size_t(row * glyph.width + x)];
    return sum;
}

}  // namespace

TEST(FontLoad, DejaVuSansAt32Pixels)
{
    std::string error;
    const auto font = loadFont(dejaVuSans, 32, error);
    ASSERT_TRUE(font) << error;
    // DejaVu's ascender is 0.93 em and its line 1.16 em.
    EXPECT_GE(font->ascent(), 29);
    EXPECT_LE(font->ascent(), 31);
    EXPECT_GE(font->lineHeight(), 36);
    EXPECT_LE(font->lineHeight(), 38);

    for (int code = TFont::firstChar; code <= TFont::lastChar; ++code)
    {
        const TGlyph& glyph = font->glyph(char(code));
        SCOPED_TRACE(std::string(1, char(code)));
        EXPECT_EQ(glyph.coverage.size(), std::size_t(glyph.width) * std::size_t(glyph.height));
        EXPECT_GT(glyph.advance, 0);
    }

    // 'A' is 1401 / 2048 em wide: 21.9 pixels, rounded to a whole 22.
    const TGlyph& a = font->glyph('A');
    EXPECT_EQ(a.advance, 22);
    EXPECT_GT(a.width, 15);
    // Cap height 0.73 em: the bitmap stands on the baseline, 23 pixels up.
    EXPECT_GE(a.top, 22);
    EXPECT_LE(a.top, 24);
    EXPECT_EQ(a.height, a.top);
    const bool antialiased = std::any_of(a.coverage.begin(), a.coverage.end(),
                                         [](std::uint8_t v) { return v > 0 && v < 255; });
    EXPECT_TRUE(antialiased);
    EXPECT_EQ(*std::max_element(a.coverage.begin(), a.coverage.end()), 255);

    // Rows top down: the bar of 'T' is its first row, the stem alone its last.
    const TGlyph& t = font->glyph('T');
    EXPECT_GT(ink(t, 0), 3 * ink(t, t.height - 1));
    // 'g' hangs below the baseline, 'H' stands one stem's width right of the pen.
    EXPECT_GT(font->glyph('g').height, font->glyph('g').top);
    EXPECT_GT(font->glyph('H').left, 0);
    EXPECT_EQ(font->glyph(' ').coverage.size(), 0u);
    EXPECT_GT(font->glyph(' ').advance, 0);
}

// One read for several sizes gives each size's own glyphs, and a size that fails fails them all.
TEST(FontLoad, SeveralSizesFromOneRead)
{
    std::string error;
    const int sizes[] = {32, 12};
    const auto fonts = loadFonts(dejaVuSans, sizes, error);
    ASSERT_EQ(fonts.size(), 2u) << error;
    for (std::size_t i = 0; i < fonts.size(); ++i)
    {
        const auto alone = loadFont(dejaVuSans, sizes[i], error);
        ASSERT_TRUE(alone) << error;
        EXPECT_EQ(fonts[i]->lineHeight(), alone->lineHeight());
        EXPECT_EQ(fonts[i]->glyph('g').coverage, alone->glyph('g').coverage);
    }
    const int withBadSize[] = {32, 0};
    EXPECT_TRUE(loadFonts(dejaVuSans, withBadSize, error).empty());
    EXPECT_EQ(error, "font size out of range");
    EXPECT_TRUE(loadFonts("/nonexistent/font.ttf", sizes, error).empty());
    EXPECT_EQ(error, "No such file or directory");
}

TEST(FontLoad, BadFilesFailWithTheirReason)
{
    const TTempFolder temp;
    const TBytes font = ReadBytes(dejaVuSans);
    ASSERT_FALSE(font.empty());
    const std::string text = "This is not a font.\n";
    // A want ending in ": " is our prefix of FreeType's own reason, whose wording depends on
    // the font file and FreeType's version.
    struct Case
    {
        const char* what;
        std::string path;
        int sizePx;
        std::string want;
    };
    const Case cases[] = {
        {"missing", temp.folder() + "/missing.ttf", 32, "No such file or directory"},
        {"empty", temp.write("empty.ttf", {}), 32, "empty file"},
        {"text named .ttf", temp.write("text.ttf", TBytes(text.begin(), text.end())), 32,
         "not a font file"},
        {"cut in half", temp.write("half.ttf", prefix(font, font.size() / 2)), 32,
         "damaged font: tables cut short or corrupt"},
        {"cut inside its table directory", temp.write("head.ttf", prefix(font, 40)), 32,
         "damaged font: "},
        {"cut before its glyph locations",
         temp.write("loca.ttf", prefix(font, font.size() * 85 / 100)), 32, "damaged font: "},
        {"opens, but its glyphs render empty", temp.write("blank.ttf", withEmptyOutlines(font)), 32,
         "damaged font: glyphs render empty"},
        {"size 0", dejaVuSans, 0, "font size out of range"},
        {"size beyond any screen", dejaVuSans, 100000, "font size out of range"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(loadFont(c.path, c.sizePx, error));
        if (c.want.ends_with(": "))
        {
            EXPECT_EQ(error.substr(0, c.want.size()), c.want);
            EXPECT_GT(error.size(), c.want.size());  // FreeType's reason follows
        }
        else
        {
            EXPECT_EQ(error, c.want);
        }
    }
    std::string error;
    EXPECT_FALSE(decodeFont(nullptr, 0, 32, error));
    EXPECT_EQ(error, "empty file");
}
