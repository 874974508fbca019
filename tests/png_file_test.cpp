// tests/png_file_test.cpp
// Decoding: every pixel layout libpng can hand us arrives as exact 8-bit ARGB, and every
// kind of damaged file fails with its reason.
#include <platform/png_file.h>

#include <tests/support/temp_folder.h>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A PNG the test writes itself, sample by sample: `samples` holds one value per channel
// per pixel, row after row, at the file's own bit depth.
struct TPngMaker
{
    // Pixel counts; packRows multiplies width by the channel count to size each row.
    int width = 0;
    int height = 0;
    // Bits per sample as the file stores them; 16 takes two bytes per sample, and every other
    // depth goes through the OR packing in packRows, where 8 simply fills a byte.
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    // Row-major, channelsOf(colourType) values per pixel; below 16 bits each value must fit in
    // bitDepth bits, since packRows ORs it into bytes shared with its neighbours.
    std::vector<unsigned> samples;
    // Written as PLTE only when non-empty; a palette maker's samples are indices into it.
    std::vector<png_color> palette;
    // tRNS alpha for the first palette entries, written only when non-empty; it may be shorter
    // than the palette.
    std::vector<png_byte> paletteAlpha;
    // When set, colourKey goes out as a tRNS chunk naming the one colour that should decode as
    // transparent.
    bool hasColourKey = false;
    png_color_16 colourKey{};
    // Adam7 when set; png_write_image then writes the seven passes from the same full rows.
    bool interlaced = false;
};

// A maker with no palette, no tRNS and no interlace; the samples are moved in.
TPngMaker plain(int width, int height, int bitDepth, int colourType, std::vector<unsigned> samples)
{
    TPngMaker maker;
    maker.width = width;
    maker.height = height;
    maker.bitDepth = bitDepth;
    maker.colourType = colourType;
    maker.samples = std::move(samples);
    return maker;
}

TPngMaker paletted(int bitDepth, std::vector<unsigned> indices, std::vector<png_color> palette,
                   std::vector<png_byte> paletteAlpha)
{
    // Only one row, so the width is the count of indices.
    const int width = int(indices.size());
    TPngMaker maker = plain(width, 1, bitDepth, PNG_COLOR_TYPE_PALETTE, std::move(indices));
    maker.palette = std::move(palette);
    maker.paletteAlpha = std::move(paletteAlpha);
    return maker;
}

TPngMaker grey(int width, int height, int bitDepth, std::vector<unsigned> samples)
{
    return plain(width, height, bitDepth, PNG_COLOR_TYPE_GRAY, std::move(samples));
}

// Samples per pixel as packRows counts them: a palette pixel is one index, and the default covers
// RGB with alpha.
int channelsOf(int colourType)
{
    switch (colourType)
    {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

// Packs samples of any depth into libpng's row layout (big-endian, first pixel highest).
std::vector<TBytes> packRows(const TPngMaker& maker)
{
    // Rows round up to whole bytes: three 4-bit grey pixels take 12 bits, so (12 + 7) / 8 = 2
    // bytes, with the last four bits left zero.
    const int perRow = maker.width * channelsOf(maker.colourType);
    const int rowBytes = (perRow * maker.bitDepth + 7) / 8;
    // The rows start zeroed because the sub-byte branch only ORs bits in.
    std::vector<TBytes> rows(std::size_t(maker.height), TBytes(std::size_t(rowBytes), 0));
    for (int y = 0; y < maker.height; ++y)
        for (int i = 0; i < perRow; ++i)
        {
            const unsigned value = maker.samples[std::size_t(y * perRow + i)];
            TBytes& row = rows[std::size_t(y)];
            // Sixteen-bit samples go high byte first, so 0x12FF is stored as 0x12 then 0xFF.
            if (maker.bitDepth == 16)
            {
                row[std::size_t(2 * i)] = std::uint8_t(value >> 8);
                row[std::size_t(2 * i + 1)] = std::uint8_t(value);
            }
            else
            {
                // Bit offset of sample i in the row; the shift places the value from the top of
                // its byte. At 2 bits, sample 1 has bit 2 and shift 8 - 2 - 2 = 4, filling bits 5
                // and 4; at 8 bits the shift is always 0.
                const int bit = i * maker.bitDepth;
                row[std::size_t(bit / 8)] |= std::uint8_t(value << (8 - maker.bitDepth - bit % 8));
            }
        }
    return rows;
}

// Write callback: the I/O pointer is the TBytes that writeRows gives png_set_write_fn, and each
// block libpng emits is appended to it.
void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto& out = *static_cast<TBytes*>(png_get_io_ptr(png));
    out.insert(out.end(), data, data + length);
}

// Nothing is buffered on the way to memory, so a flush has nothing to do.
void flushNothing(png_structp) {}

// libpng's default error handler jumps to png_jmpbuf; this frame owns nothing with a
// destructor, the rows and the output belong to the caller.
bool writeRows(const TPngMaker& maker, std::vector<png_bytep>& rowPointers, TBytes& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error longjmps back here with a nonzero result; the structs are freed and whatever
    // was already appended stays in out.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(maker.width), png_uint_32(maker.height), maker.bitDepth,
                 maker.colourType, maker.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!maker.palette.empty())
        png_set_PLTE(png, info, maker.palette.data(), int(maker.palette.size()));
    // Palette form of tRNS: an alpha list and no colour.
    if (!maker.paletteAlpha.empty())
        png_set_tRNS(png, info, maker.paletteAlpha.data(), int(maker.paletteAlpha.size()), nullptr);
    // Colour-key form of tRNS: no alpha list, just the colour.
    if (maker.hasColourKey)
        png_set_tRNS(png, info, nullptr, 0, &maker.colourKey);
    // The header and the chunks set above go out before any image row.
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    // Writes the closing IEND chunk.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

TBytes encode(const TPngMaker& maker)
{
    // rows owns the packed bytes and must outlive writeRows, since rowPointers points into them.
    std::vector<TBytes> rows = packRows(maker);
    std::vector<png_bytep> rowPointers;
    for (TBytes& row : rows)
        rowPointers.push_back(row.data());
    TBytes out;
    // A write failure is reported to the test, but the bytes are still returned, so the decode
    // that follows fails as well.
    EXPECT_TRUE(writeRows(maker, rowPointers, out));
    return out;
}

// An 8-bit RGBA picture big enough that half of it cuts into the image data.
TPngMaker noisyRgba(int side)
{
    TPngMaker maker = plain(side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, {});
    // A fixed seed gives the same picture each run; noise keeps deflate from shrinking it, so most
    // of the file is image data.
    unsigned seed = 12345;
    for (int i = 0; i < side * side * 4; ++i)
    {
        // Linear congruential step; bits 16 to 23 of the state become each sample.
        seed = seed * 1103515245u + 12345u;
        maker.samples.push_back((seed >> 16) & 0xff);
    }
    return maker;
}

// Chunk bytes 8.. of a file start with IHDR: length, type, width, height, ..., CRC.
constexpr std::size_t ihdrWidthAt = 16;
// After the 8-byte signature come IHDR's length and type (ending at 16), then 13 data bytes
// (width, height and five one-byte fields), so the CRC starts at 16 + 13 = 29.
constexpr std::size_t ihdrCrcAt = 29;

void putBigEndian(TBytes& bytes, std::size_t at, std::uint32_t value)
{
    // Big-endian, as PNG stores integers: i = 0 writes the top byte.
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
}

// The same file with another size in its header and a CRC that still matches.
TBytes withHeaderSize(TBytes bytes, std::uint32_t width, std::uint32_t height)
{
    putBigEndian(bytes, ihdrWidthAt, width);
    putBigEndian(bytes, ihdrWidthAt + 4, height);
    // The chunk CRC covers type and data only: bytes 12 to 28, 4 + 13 = 17 bytes, using zlib's
    // crc32 started from 0.
    putBigEndian(bytes, ihdrCrcAt, std::uint32_t(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

TBytes prefix(const TBytes& bytes, std::size_t length)
{
    return TBytes(bytes.begin(), bytes.begin() + long(length));
}

TImagePtr decode(const TBytes& bytes, std::string& error)
{
    return decodeImage(bytes.data(), bytes.size(), error);
}

}  // namespace

TEST(DecodePng, EveryLayoutGivesExactArgb)
{
    const png_color red{255, 0, 0}, black{0, 0, 0}, navy{10, 20, 30};
    struct Case
    {
        const char* what;
        TPngMaker maker;
        std::vector<std::uint32_t> want;
    };
    // As the cases show, exact black turns fully clear only where the file carries no alpha of its
    // own (palette without tRNS, grey, RGB); where alpha exists, black keeps it. In the 16-bit
    // case 0x12FF / 257 is about 18.9, which rounds to 0x13, where keeping the high byte would
    // give 0x12.
    const Case cases[] = {
        {"palette without tRNS: black palette entry is a hole",
         paletted(2, {0, 1, 2}, {red, black, navy}, {}),
         {0xFFFF0000, 0x00000000, 0xFF0A141E}},
        {"palette with tRNS: entries past the tRNS list are opaque, black keeps its alpha",
         paletted(8, {0, 1, 2}, {red, black, navy}, {0x80, 0xFF}),
         {0x80FF0000, 0xFF000000, 0xFF0A141E}},
        {"1-bit grey",
         grey(4, 1, 1, {0, 1, 1, 0}),
         {0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000}},
        {"2-bit grey scaled by 0x55",
         grey(4, 1, 2, {0, 1, 2, 3}),
         {0x00000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"4-bit grey scaled by 0x11, rows of an odd width",
         grey(3, 2, 4, {0, 1, 7, 15, 8, 0}),
         {0x00000000, 0xFF111111, 0xFF777777, 0xFFFFFFFF, 0xFF888888, 0x00000000}},
        {"16-bit RGBA rounded, not cut: 0x12FF becomes 0x13",
         plain(2, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA,
               {0xFFFF, 0x12FF, 0x0000, 0x8080, 0x0000, 0x0000, 0x0000, 0xFFFF}),
         {0x80FF1300, 0xFF000000}},
        {"grey + alpha: black keeps its own alpha",
         plain(3, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {0, 0, 0, 200, 100, 255}),
         {0x00000000, 0xC8000000, 0xFF646464}},
        {"RGB: exactly black only becomes a hole",
         plain(3, 1, 8, PNG_COLOR_TYPE_RGB, {0, 0, 0, 0, 0, 1, 255, 255, 255}),
         {0x00000000, 0xFF000001, 0xFFFFFFFF}},
        {"RGBA keeps its alpha, black included",
         plain(3, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {0, 0, 0, 255, 0, 0, 0, 0, 1, 2, 3, 4}),
         {0xFF000000, 0x00000000, 0x04010203}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        // Each case goes through libpng's encoder and back; pixels compare row-major as 0xAARRGGBB
        // words.
        const TImagePtr image = decode(encode(c.maker), error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, c.maker.width);
        EXPECT_EQ(image->height, c.maker.height);
        EXPECT_EQ(image->pixels, c.want);
    }
}

TEST(DecodePng, ColourKeyAndInterlace)
{
    // RGB with a tRNS colour key: only the key is transparent, black stays opaque.
    TPngMaker keyed = plain(3, 1, 8, PNG_COLOR_TYPE_RGB, {10, 20, 30, 0, 0, 0, 10, 20, 31});
    // With a key set, only the key's colour turns clear; black in the middle stays opaque, unlike
    // in the keyless RGB case above.
    keyed.hasColourKey = true;
    keyed.colourKey.red = 10;
    keyed.colourKey.green = 20;
    keyed.colourKey.blue = 30;
    std::string error;
    TImagePtr image = decode(encode(keyed), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0x000A141E, 0xFF000000, 0xFF0A141F}));

    // Adam7 puts the pixels of an odd-sized picture back in their places.
    TPngMaker interlaced = plain(9, 7, 8, PNG_COLOR_TYPE_RGB, {});
    interlaced.interlaced = true;
    std::vector<std::uint32_t> want;
    for (unsigned y = 0; y < 7; ++y)
        for (unsigned x = 0; x < 9; ++x)
        {
            // Red starts at 1 and blue is always 7, so no pixel is exactly black and none becomes
            // a hole, and each pixel's x and y show where it landed.
            interlaced.samples.insert(interlaced.samples.end(), {x * 20 + 1, y * 30, 7});
            want.push_back(0xFF000007 | (x * 20 + 1) << 16 | (y * 30) << 8);
        }
    image = decode(encode(interlaced), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels, want);
}

TEST(DecodePng, DamagedDataFailsWithItsReason)
{
    // 32 x 32 noise is 4096 bytes of RGBA that barely compress, so halving the file cuts inside
    // the image data.
    const TBytes good = encode(noisyRgba(32));
    TBytes badCrc = good;
    // One flipped bit in IHDR's stored CRC.
    badCrc[ihdrCrcAt] ^= 0x01;
    // IEND has a 4-byte length, a 4-byte type, no data and a 4-byte CRC: 12 bytes.
    const TBytes noEnd = prefix(good, good.size() - 12);  // IEND is the last 12 bytes
    const std::string text = "This is not a picture.\n";
    struct Case
    {
        const char* what;
        TBytes bytes;
        std::string want;
    };
    // 8193 x 8192 = 67,117,056 pixels, just over 64M = 67,108,864, although each side is under
    // 16384; 16000 x 4000 = 64,000,000 passes that limit and fails only when the data runs out.
    const Case cases[] = {
        {"nothing", {}, "empty file"},
        {"text", TBytes(text.begin(), text.end()), "not a PNG file"},
        {"two bytes of text", {'h', 'i'}, "not a PNG file"},
        {"first half of the signature", prefix(good, 4), "truncated file"},
        {"signature only", prefix(good, 8), "truncated file"},
        {"cut in half", prefix(good, good.size() / 2), "truncated file"},
        {"IEND missing", noEnd, "truncated file"},
        {"corrupt IHDR CRC", badCrc, "IHDR: CRC error"},
        {"wider than 16384", withHeaderSize(good, 16385, 1), "image too large"},
        {"taller than 16384", withHeaderSize(good, 1, 16385), "image too large"},
        {"more than 64M pixels", withHeaderSize(good, 8193, 8192), "image too large"},
        {"header claims 16000 x 4000 in a few kilobytes", withHeaderSize(good, 16000, 4000),
         "truncated file"},
        {"zero width", withHeaderSize(good, 0, 32), "Invalid IHDR data"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(decode(c.bytes, error));
        EXPECT_EQ(error, c.want);
    }
}

TEST(DecodePng, EveryCutIsTruncatedNeverACrash)
{
    // A 5 x 5 picture keeps the file short enough to try every cut, from 1 byte up to one short of
    // the whole, including cuts inside the signature.
    const TBytes good = encode(noisyRgba(5));
    for (std::size_t length = 1; length < good.size(); ++length)
    {
        SCOPED_TRACE(length);
        std::string error;
        // decodeImage takes the length directly, so a cut needs no copy.
        EXPECT_FALSE(decodeImage(good.data(), length, error));
        EXPECT_EQ(error, "truncated file");
    }
    std::string error;
    // The uncut file decodes, so the failures above come from the cuts alone.
    EXPECT_TRUE(decode(good, error)) << error;
}

TEST(LoadImage, ReadsThroughTheFileLikeMemory)
{
    const TTempFolder temp;
    const TBytes good = encode(noisyRgba(32));
    std::string error;
    // temp.write returns the path of the file it wrote.
    const TImagePtr fromFile = loadImage(temp.write("good.png", good), error);
    ASSERT_TRUE(fromFile) << error;
    const TImagePtr fromMemory = decode(good, error);
    ASSERT_TRUE(fromMemory) << error;
    EXPECT_EQ(fromFile->pixels, fromMemory->pixels);
    // A loaded image's handle sits at 0, 0.
    EXPECT_EQ(fromFile->handleX, 0.0f);
    EXPECT_EQ(fromFile->handleY, 0.0f);
}

TEST(LoadImage, BadFilesFailWithTheirReason)
{
    const TTempFolder temp;
    const TBytes good = encode(noisyRgba(32));
    const std::string text = "This is not a picture.\n";
    struct Case
    {
        const char* what;
        std::string path;
        std::string want;
    };
    // Missing paths and folders give the system's error text alone, while bad content gives the
    // same reasons as decoding from memory.
    const Case cases[] = {
        {"missing", temp.folder() + "/missing.png", "No such file or directory"},
        {"a folder", temp.folder(), "Is a directory"},
        {"empty", temp.write("empty.png", {}), "empty file"},
        {"text named .png", temp.write("text.png", TBytes(text.begin(), text.end())),
         "not a PNG file"},
        {"cut in half", temp.write("half.png", prefix(good, good.size() / 2)), "truncated file"},
        {"lying header in a short file", temp.write("lying.png", withHeaderSize(good, 16000, 4000)),
         "truncated file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(loadImage(c.path, error));
        EXPECT_EQ(error, c.want);
    }
}

TEST(WritePng, WhatIsWrittenLoadsBack)
{
    // Five by three, so a swapped width and height or a shifted row shows; every alpha
    // kind, and black both opaque and clear.
    const std::vector<std::uint32_t> argb = {
        0xff102030, 0x80ff0000, 0x0000ff00, 0xff000000, 0x00000000,
        0x7f0000ff, 0xffffffff, 0x01abcdef, 0xfe123456, 0xff808080,
        0x00ffffff, 0xff000001, 0x40404040, 0xc0010203, 0xff00ff00,
    };
    struct Case
    {
        bool withAlpha;
        const char* what;
    };
    for (const Case& c : {Case{true, "RGBA: every word as it was"},
                          Case{false, "RGB: alpha dropped, so black loads clear"}})
    {
        SCOPED_TRACE(c.what);
        const TTempFolder temp;
        const std::string path = temp.folder() + "/frame.png";
        std::string error;
        // writePng takes a row-major ARGB array, its size, and whether alpha goes into the file.
        ASSERT_TRUE(writePng(path, 5, 3, argb.data(), c.withAlpha, error)) << error;
        const TImagePtr back = loadImage(path, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, 5);
        EXPECT_EQ(back->height, 3);
        std::vector<std::uint32_t> want = argb;
        if (!c.withAlpha)
        {
            // Without alpha the file is RGB, so loading turns exact black into a hole and gives
            // every other pixel alpha 0xFF: 0xff000000 and 0x00000000 both load as 0, and
            // 0x01abcdef loads as 0xffabcdef.
            for (std::uint32_t& p : want)
                p = (p & 0xffffff) == 0 ? 0 : 0xff000000 | p;
        }
        EXPECT_EQ(back->pixels, want);
    }
}

TEST(WritePng, FailuresSayWhyAndLeaveNoFile)
{
    const TTempFolder temp;
    const std::uint32_t pixel = 0xffffffff;
    struct Case
    {
        std::string path;
        int width, height;
        const std::uint32_t* argb;
        const char* want;
    };
    // A zero width and a null pixel pointer both fail the same way, even though their folder
    // exists.
    const Case cases[] = {
        {temp.folder() + "/no-folder/frame.png", 1, 1, &pixel,
         "cannot create file: No such file or directory"},
        {temp.folder() + "/empty.png", 0, 1, &pixel, "no pixels to write"},
        {temp.folder() + "/null.png", 1, 1, nullptr, "no pixels to write"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(writePng(c.path, c.width, c.height, c.argb, true, error));
        EXPECT_EQ(error, c.want);
        // No file is left behind, whether the folder was missing or the pixels were refused.
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}
