// tests/fuzz_regression_test.cpp
// Inputs the fuzzers found, fed to the loaders again in the ordinary build: every one that
// once broke a loader, and a few tiny ones that reach a loader's deeper refusals. Each is
// listed with what it must give, a reason or a whole load, so a change in what a loader makes
// of it shows. A file's extension names its loader. Stray reads and writes that such an
// input may cause only show in the sanitizer build, which CI runs this suite in too.
#include <platform/font.h>
#include <platform/formats/wav_file.h>
#include <platform/png_file.h>

#include <game/assets.h>

#include <tests/support/bytes.h>

#include <tests/fuzz/draw_game_texts.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path regressionDir = fs::path(QUORVELDAN_TEST_DIR) / "fuzz" / "regressions";

// What each kept input must give: the loader's reason, or "" where it loads whole.
struct TRegression
{
    const char* file;
    const char* reason;
};
const TRegression regressions[] = {
    {"data_before_odd_fmt_at_low_rate.wav", ""},
    // zlib's reason as libpng passes it on.
    {"inflate_error_after_rows_allocated.png", "IDAT: invalid distance too far back"},
    // A glyph of some rows and no columns: nothing to copy, and no buffer to copy it to.
    {"glyph_rows_without_columns.ttf", ""},
    {"table_directory_cut_short.ttf", "damaged font: tables cut short or corrupt"},
    {"width_8257542.png", "image too large"},
};

std::vector<TRegression> regressionsEndingIn(const std::string& extension)
{
    std::vector<TRegression> found;
    for (const TRegression& r : regressions)
        if (fs::path(r.file).extension() == extension)
            found.push_back(r);
    return found;
}

}  // namespace

TEST(FuzzRegression, EveryFileIsListedWithWhatItMustGive)
{
    std::set<std::string> listed, onDisk;
    for (const TRegression& r : regressions)
        listed.insert(r.file);
    for (const fs::directory_entry& entry : fs::directory_iterator(regressionDir))
        onDisk.insert(entry.path().filename().string());
    EXPECT_EQ(onDisk, listed);
}

TEST(FuzzRegression, PngGivesItsReason)
{
    for (const TRegression& r : regressionsEndingIn(".png"))
    {
        SCOPED_TRACE(r.file);
        const TBytes bytes = ReadBytes(regressionDir / r.file);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        const TImagePtr image = decodeImage(bytes.data(), bytes.size(), error);
        EXPECT_EQ(error, r.reason);
        if (!image)
            continue;
        EXPECT_GT(image->width, 0);
        EXPECT_GT(image->height, 0);
        EXPECT_EQ(image->pixels.size(), std::size_t(image->width) * std::size_t(image->height));
    }
}

TEST(FuzzRegression, WavGivesItsReason)
{
    for (const TRegression& r : regressionsEndingIn(".wav"))
    {
        const TBytes bytes = ReadBytes(regressionDir / r.file);
        ASSERT_FALSE(bytes.empty());
        for (int mixRate : {48000, 44100})
        {
            SCOPED_TRACE(std::string(r.file) + " at " + std::to_string(mixRate) + " Hz");
            std::string error;
            const TSoundPtr sound = decodeWav(bytes.data(), bytes.size(), mixRate, error);
            EXPECT_EQ(error, r.reason);
            EXPECT_EQ(sound != nullptr, *r.reason == '\0');
            if (!sound)
                continue;
            EXPECT_EQ(sound->rate, mixRate);
            EXPECT_EQ(sound->samples.size() % 2, 0u);
        }
    }
}

// At every size the game loads its font at, so whichever one the fuzzer chose is among them.
TEST(FuzzRegression, FontGivesItsReasonOrDraws)
{
    for (const TRegression& r : regressionsEndingIn(".ttf"))
    {
        const TBytes bytes = ReadBytes(regressionDir / r.file);
        ASSERT_FALSE(bytes.empty());
        for (int sizePx : fontSizesPx)
        {
            SCOPED_TRACE(std::string(r.file) + " at " + std::to_string(sizePx) + " px");
            std::string error;
            const auto font = decodeFont(bytes.data(), bytes.size(), sizePx, error);
            EXPECT_EQ(error, r.reason);
            if (!font)
                continue;
            for (int code = TFont::firstChar; code <= TFont::lastChar; ++code)
            {
                const TGlyph& glyph = font->glyph(char(code));
                EXPECT_EQ(glyph.coverage.size(),
                          std::size_t(glyph.width) * std::size_t(glyph.height))
                    << "glyph " << code;
            }
            drawGameTexts(*font);
        }
    }
}
