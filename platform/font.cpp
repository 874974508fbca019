// platform/font.cpp
// TrueType faces through FreeType: every printable glyph is rendered once, at load, and
// the face is closed again, so a font holds nothing of FreeType's afterwards.
#include <platform/font.h>

#include <platform/formats/whole_file.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace
{
// Beyond this the 95 bitmaps would take hundreds of megabytes; no screen needs it.
constexpr int maxSizePx = 512;
// Far beyond any face a game ships (a whole CJK face is some 20 MB); FreeType holds the file
// in memory while the glyphs are rendered.
constexpr std::size_t maxFileBytes = std::size_t(64) << 20;
// A glyph's box larger than this many ems is a damaged outline, refused before FreeType
// allocates its bitmap.
constexpr long maxGlyphEms = 8;

// FreeType's own texts for its error codes; the library is built without them.
const char* freeTypeReason(FT_Error code)
{
// clang-format 14 joins these macros' lines into one broken definition.
// clang-format off
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (code) {
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    // clang-format on
    return "unknown FreeType error";
}

// TrueType, OpenType and collection files start with one of these four-byte tags.
bool startsLikeAFont(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint8_t tags[][4] = {
        {0, 1, 0, 0}, {'t', 'r', 'u', 'e'}, {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'}};
    for (const auto& tag : tags)
        if (size >= sizeof tag && std::memcmp(data, tag, sizeof tag) == 0)
            return true;
    return false;
}

// Whatever FreeType's drivers say about a file that does not start as a font (often "invalid
// stream operation"), it is not one. A font whose table directory points past its end
// FreeType calls an unknown format: it is the damaged font it starts as.
std::string openFailure(FT_Error code, const std::uint8_t* data, std::size_t size)
{
    if (code == FT_Err_Out_Of_Memory)
        return freeTypeReason(code);
    if (!startsLikeAFont(data, size))
        return "not a font file";
    if (code == FT_Err_Unknown_File_Format)
        return "damaged font: tables cut short or corrupt";
    return std::string("damaged font: ") + freeTypeReason(code);
}

struct TFreeType
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~TFreeType()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

bool isLetterOrDigit(int code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
           (code >= '0' && code <= '9');
}

bool hasInk(const TGlyph& glyph)
{
    for (std::uint8_t value : glyph.coverage)
        if (value != 0)
            return true;
    return false;
}

// Renders one character into glyph; an empty reason on success.
std::string renderGlyph(FT_Face face, int code, int sizePx, TGlyph& glyph)
{
    FT_Error status = FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(code)), FT_LOAD_DEFAULT);
    if (status)
        return freeTypeReason(status);
    const FT_GlyphSlot slot = face->glyph;
    const long limit = maxGlyphEms * sizePx * 64;  // 26.6 fixed point
    if (slot->metrics.width > limit || slot->metrics.height > limit)
        return "glyph far larger than its size";
    status = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    if (status)
        return freeTypeReason(status);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0 && bitmap.width > 0)
        return "glyph bitmap not 8-bit grey";

    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.advance = int((slot->advance.x + 32) >> 6);
    glyph.coverage.resize(std::size_t(glyph.width) * glyph.height);
    // A negative pitch means the rows are stored bottom up, the top row last. A glyph with
    // rows but no columns (a damaged font gives one) has nothing to copy, nor anywhere to.
    const long pitch = bitmap.pitch;
    for (int y = 0; glyph.width > 0 && y < glyph.height; ++y)
    {
        const long row = pitch >= 0 ? y * pitch : (glyph.height - 1 - y) * -pitch;
        std::memcpy(glyph.coverage.data() + std::size_t(y) * glyph.width, bitmap.buffer + row,
                    std::size_t(glyph.width));
    }
    return {};
}
}  // namespace

std::shared_ptr<TFont> loadFont(const std::string& path, int sizePx, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, maxFileBytes, bytes, error))
        return nullptr;
    return decodeFont(bytes.data(), bytes.size(), sizePx, error);
}

std::vector<std::shared_ptr<TFont>> loadFonts(const std::string& path, std::span<const int> sizesPx,
                                              std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, maxFileBytes, bytes, error))
        return {};
    std::vector<std::shared_ptr<TFont>> fonts;
    for (const int sizePx : sizesPx)
    {
        fonts.push_back(decodeFont(bytes.data(), bytes.size(), sizePx, error));
        if (!fonts.back())
            return {};
    }
    return fonts;
}

std::shared_ptr<TFont> decodeFont(const std::uint8_t* data, std::size_t size, int sizePx,
                                  std::string& error)
{
    if (!data || size == 0)
    {
        error = "empty file";
        return nullptr;
    }
    if (sizePx <= 0 || sizePx > maxSizePx)
    {
        error = "font size out of range";
        return nullptr;
    }

    TFreeType freeType;
    FT_Error status = FT_Init_FreeType(&freeType.library);
    if (status)
    {
        error = freeTypeReason(status);
        return nullptr;
    }
    status = FT_New_Memory_Face(freeType.library, data, FT_Long(size), 0, &freeType.face);
    if (status)
    {
        error = openFailure(status, data, size);
        return nullptr;
    }
    status = FT_Set_Pixel_Sizes(freeType.face, 0, FT_UInt(sizePx));
    if (status)
    {
        error = freeTypeReason(status);
        return nullptr;
    }

    TFont::TGlyphs glyphs;
    bool lettersHaveInk = false;
    for (int code = TFont::firstChar; code <= TFont::lastChar; ++code)
    {
        TGlyph& glyph = glyphs[std::size_t(code - TFont::firstChar)];
        const std::string reason = renderGlyph(freeType.face, code, sizePx, glyph);
        if (!reason.empty())
        {
            error = "damaged font: " + reason;
            return nullptr;
        }
        lettersHaveInk = lettersHaveInk || (isLetterOrDigit(code) && hasInk(glyph));
    }
    // FreeType opens some files cut short and then renders nothing from them.
    if (!lettersHaveInk)
    {
        error = "damaged font: glyphs render empty";
        return nullptr;
    }

    const FT_Size_Metrics& metrics = freeType.face->size->metrics;
    return std::make_shared<TFont>(int((metrics.ascender + 32) >> 6),
                                   int((metrics.height + 32) >> 6), std::move(glyphs));
}
