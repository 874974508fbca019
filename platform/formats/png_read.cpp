// platform/formats/png_read.cpp
// PNG decoding over libpng, fed by a read callback from our own file stream or memory.
#include <platform/png_file.h>

#include <platform/formats/file_closer.h>
#include <platform/formats/png_errors.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace
{
constexpr std::size_t signatureBytes = 8;
// Far beyond any picture the game draws; a header asking for more is refused before a
// single row is allocated.
constexpr std::uint32_t maxSide = 16384;
constexpr std::uint64_t maxPixels = std::uint64_t(64) << 20;
// Deflate cannot expand its input by more than 1032 times, so image data that would need
// more than that many times the file's size to describe is a lying header on a short file.
constexpr std::uint64_t maxDeflateRatio = 1032;
constexpr std::uint8_t opaqueAlpha = 255;

// Where libpng's callbacks find the bytes and leave their complaint. Plain data on
// purpose: a png_longjmp passes over it.
struct TPngSource
{
    std::FILE* file = nullptr;           // read from here when set,
    const std::uint8_t* data = nullptr;  // else from this memory
    std::size_t size = 0;
    std::size_t offset = 0;
    std::uint64_t knownSize = std::numeric_limits<std::uint64_t>::max();  // bytes, if known
    TPngMessage message;                                                  // libpng's error pointer
};

// Bytes actually delivered; short only at the end of the input or on a read error.
std::size_t readSource(TPngSource& source, std::uint8_t* out, std::size_t length)
{
    if (source.file)
        return std::fread(out, 1, length, source.file);
    const std::size_t count = std::min(length, source.size - source.offset);
    if (count > 0)
        std::memcpy(out, source.data + source.offset, count);
    source.offset += count;
    return count;
}

const char* shortReadReason(const TPngSource& source)
{
    return source.file && std::ferror(source.file) ? std::strerror(errno) : "truncated file";
}

void onPngRead(png_structp png, png_bytep out, png_size_t length)
{
    TPngSource& source = *static_cast<TPngSource*>(png_get_io_ptr(png));
    if (readSource(source, out, length) != length)
        png_error(png, shortReadReason(source));
}

void readHeaderStep(png_structp png, png_infop info, void*)
{
    png_read_info(png, info);
}

struct TRowsTarget
{
    png_bytepp rows = nullptr;
    png_uint_32 width = 0;
};

// Everything becomes 8-bit RGBA: palettes, low-bit grey and tRNS expanded, 16-bit samples
// rounded to 8 bits, grey copied to all three colours, and an opaque filler where the
// image has no alpha of its own.
void readRowsStep(png_structp png, png_infop info, void* context)
{
    const TRowsTarget& target = *static_cast<TRowsTarget*>(context);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, opaqueAlpha, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(target.width) * 4)
        png_error(png, "unexpected pixel layout");
    png_read_image(png, target.rows);
    png_read_end(png, nullptr);
}

// Frees libpng's structures on every way out of decodeSource.
struct TPngReader
{
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~TPngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

std::shared_ptr<TImage> decodeSource(TPngSource& source, std::string& error)
{
    std::uint8_t signature[signatureBytes];
    const std::size_t got = readSource(source, signature, signatureBytes);
    if (got < signatureBytes)
    {
        if (source.file && std::ferror(source.file))
            error = std::strerror(errno);
        else if (got == 0)
            error = "empty file";
        else
            error = png_sig_cmp(signature, 0, got) == 0 ? "truncated file" : "not a PNG file";
        return nullptr;
    }
    if (png_sig_cmp(signature, 0, signatureBytes) != 0)
    {
        error = "not a PNG file";
        return nullptr;
    }

    TPngReader reader;
    reader.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &source.message, onPngError, onPngWarning);
    if (reader.png)
        reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
    {
        error = "out of memory";
        return nullptr;
    }
    png_set_read_fn(reader.png, &source, onPngRead);
    png_set_sig_bytes(reader.png, int(signatureBytes));
    // libpng's own limit is a million pixels a side; ours, tighter, is checked as soon as
    // the header is in, so the reason reads the same whatever the size.
    png_set_user_limits(reader.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);

    if (!runPngStep(reader.png, reader.info, readHeaderStep, nullptr))
    {
        error = source.message.text;
        return nullptr;
    }
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    if (width > maxSide || height > maxSide || std::uint64_t(width) * height > maxPixels)
    {
        error = "image too large";
        return nullptr;
    }
    const std::uint64_t packedBytes =
        std::uint64_t(png_get_rowbytes(reader.png, reader.info)) * height;
    if (packedBytes / maxDeflateRatio > source.knownSize)
    {
        error = "truncated file";
        return nullptr;
    }
    const png_byte colourType = png_get_color_type(reader.png, reader.info);
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                          png_get_valid(reader.png, reader.info, PNG_INFO_tRNS) != 0;

    std::shared_ptr<TImage> image;
    std::vector<png_bytep> rows;
    try
    {
        image = std::make_shared<TImage>();
        image->pixels.resize(std::size_t(width) * height);
        rows.resize(height);
    }
    catch (const std::bad_alloc&)
    {
        error = "out of memory";
        return nullptr;
    }
    // libpng writes each row's RGBA bytes straight into the pixel words; they are turned
    // into ARGB words in place afterwards.
    auto* bytes = reinterpret_cast<png_bytep>(image->pixels.data());
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = bytes + std::size_t(y) * width * 4;
    TRowsTarget target{rows.data(), width};
    if (!runPngStep(reader.png, reader.info, readRowsStep, &target))
    {
        error = source.message.text;
        return nullptr;
    }

    for (std::uint32_t& pixel : image->pixels)
    {
        std::uint8_t rgba[4];
        std::memcpy(rgba, &pixel, sizeof rgba);
        std::uint32_t alpha = rgba[3];
        // An image without alpha of its own shows its exactly black pixels as holes.
        // Black is judged after 16-bit samples are rounded to 8 bits.
        if (!hasAlpha && rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0)
            alpha = 0;
        pixel = alpha << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
    }
    image->width = int(width);
    image->height = int(height);
    return image;
}

// Bytes in the file, or the maximum when the stream cannot tell.
std::uint64_t fileSize(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return std::numeric_limits<std::uint64_t>::max();
    const long size = std::ftell(file);
    std::rewind(file);
    return size < 0 ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t(size);
}
}  // namespace

std::shared_ptr<TImage> loadImage(const std::string& path, std::string& error)
{
    TFilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        error = std::strerror(errno);
        return nullptr;
    }
    TPngSource source;
    source.file = file.get();
    source.knownSize = fileSize(file.get());
    return decodeSource(source, error);
}

std::shared_ptr<TImage> decodeImage(const std::uint8_t* data, std::size_t size, std::string& error)
{
    TPngSource source;
    source.data = data;
    source.size = data ? size : 0;
    source.knownSize = source.size;
    return decodeSource(source, error);
}
