// tests/fuzz/font_fuzz.cpp
// Any bytes through the TrueType loader at one of the game's sizes, then the game's own texts
// drawn with whatever glyphs came out, partly off a small canvas so clipping runs too.
#include <platform/font.h>

#include <game/assets.h>

#include <tests/fuzz/draw_game_texts.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace
{
// A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "font_fuzz: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    // The input's length picks one of the game's sizes, so no byte of the font is spent on
    // the choice.
    const int sizePx = fontSizesPx[size % fontSizesPx.size()];
    const auto font = decodeFont(data, size, sizePx, error);
    if (!font)
    {
        require(!error.empty(), "failed without a reason");
        return 0;
    }
    for (int code = TFont::firstChar; code <= TFont::lastChar; ++code)
    {
        const TGlyph& glyph = font->glyph(char(code));
        require(glyph.width >= 0 && glyph.height >= 0, "negative glyph size");
        require(glyph.coverage.size() == std::size_t(glyph.width) * std::size_t(glyph.height),
                "coverage does not match the glyph's size");
    }

    drawGameTexts(*font);
    return 0;
}
