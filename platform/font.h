// platform/font.h
// Fonts as the canvas draws them: every printable ASCII glyph rendered once, at load, to an
// 8-bit coverage bitmap. No FreeType type leaves font.cpp.
#pragma once

#include <platform/serial_number.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct TGlyph
{
    int left = 0;  // from the pen position to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    int width = 0;
    int height = 0;
    int advance = 0;                     // whole pixels
    std::vector<std::uint8_t> coverage;  // width * height, rows top down
};

class TFont
{
public:
    static constexpr int firstChar = 32;
    static constexpr int lastChar = 126;
    using TGlyphs = std::array<TGlyph, lastChar - firstChar + 1>;

    TFont(int ascent, int lineHeight, TGlyphs glyphs)
        : ascent_(ascent), lineHeight_(lineHeight), glyphs_(std::move(glyphs))
    {
    }

    // The built-in 8 x 16 font that setTextFont(null) selects.
    static const TFont& builtin();

    int ascent() const { return ascent_; }  // baseline distance below a line's top, pixels
    int lineHeight() const { return lineHeight_; }
    // Characters outside firstChar .. lastChar draw as '?'.
    const TGlyph& glyph(char c) const
    {
        const int code = static_cast<unsigned char>(c);
        return glyphs_[(code >= firstChar && code <= lastChar ? code : '?') - firstChar];
    }

    // What the canvas tells this font apart from others by, between frames.
    std::uint64_t serial() const { return serial_.value(); }

    // Width in pixels of a line of text: the sum of the advances.
    int textWidth(const std::string& text) const
    {
        int width = 0;
        for (char c : text)
            width += glyph(c).advance;
        return width;
    }

private:
    int ascent_ = 0;
    int lineHeight_ = 0;
    TGlyphs glyphs_;
    TSerialNumber serial_;
};

// A TrueType face at sizePx pixels per em, antialiased. Null with a reason in error when the
// file is missing, larger than 64 MB, is not a font, or is damaged (a face that opens but
// whose glyphs for letters and digits render empty counts as damaged).
std::shared_ptr<TFont> loadFont(const std::string& path, int sizePx, std::string& error);
// The face at each of sizesPx, the file read once; empty, with loadFont's reason, when any
// size fails.
std::vector<std::shared_ptr<TFont>> loadFonts(const std::string& path, std::span<const int> sizesPx,
                                              std::string& error);
std::shared_ptr<TFont> decodeFont(const std::uint8_t* data, std::size_t size, int sizePx,
                                  std::string& error);
