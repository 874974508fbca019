// tests/fuzz_regression_test.cpp
// Inputs the fuzzers found, fed to the loaders again in the ordinary build: every one that
// once broke a loader, and a few tiny ones that reach a loader's deeper refusals. Each must
// load whole or fail with a reason. A file's extension names its loader.
#include <platform/font.h>
#include <platform/png_file.h>
#include <platform/wav_file.h>

#include <game/assets.h>

#include "fuzz/draw_game_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using TBytes = std::vector<std::uint8_t>;

const fs::path regressionDir = fs::path(QUORVELDAN_TEST_DIR) / "fuzz" / "regressions";
const std::string loaderExtensions[] = {".png", ".wav", ".ttf"};

// Sorted, so a failure names the same file on every machine.
std::vector<fs::path> regressions(const std::string& extension)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(regressionDir))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TBytes readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(FuzzRegression, EveryFileNamesItsLoader)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(regressionDir))
    {
        const std::string extension = entry.path().extension().string();
        EXPECT_NE(std::find(std::begin(loaderExtensions), std::end(loaderExtensions), extension),
                  std::end(loaderExtensions))
            << entry.path() << " would be fed to no loader";
    }
}

TEST(FuzzRegression, PngLoadsOrFailsWithAReason)
{
    for (const fs::path& path : regressions(".png"))
    {
        SCOPED_TRACE(path.filename().string());
        const TBytes bytes = readAll(path);
        std::string error;
        const TImagePtr image = decodePng(bytes.data(), bytes.size(), error);
        if (!image)
        {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_GT(image->width, 0);
        EXPECT_GT(image->height, 0);
        EXPECT_EQ(image->pixels.size(), std::size_t(image->width) * std::size_t(image->height));
    }
}

TEST(FuzzRegression, WavLoadsOrFailsWithAReason)
{
    for (const fs::path& path : regressions(".wav"))
    {
        const TBytes bytes = readAll(path);
        for (int mixRate : {48000, 44100})
        {
            SCOPED_TRACE(path.filename().string() + " at " + std::to_string(mixRate) + " Hz");
            std::string error;
            const TSoundPtr sound = decodeWav(bytes.data(), bytes.size(), mixRate, error);
            if (!sound)
            {
                EXPECT_FALSE(error.empty());
                continue;
            }
            EXPECT_EQ(error, "");
            EXPECT_EQ(sound->rate, mixRate);
            EXPECT_EQ(sound->samples.size() % 2, 0u);
        }
    }
}

TEST(FuzzRegression, FontLoadsAndDrawsOrFailsWithAReason)
{
    for (const fs::path& path : regressions(".ttf"))
    {
        const TBytes bytes = readAll(path);
        for (int sizePx : fontSizesPx)
        {
            SCOPED_TRACE(path.filename().string() + " at " + std::to_string(sizePx) + " px");
            std::string error;
            const auto font = TFont::loadFromMemory(bytes.data(), bytes.size(), sizePx, error);
            if (!font)
            {
                EXPECT_FALSE(error.empty());
                continue;
            }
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
