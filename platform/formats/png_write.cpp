// platform/formats/png_write.cpp
// PNG writing over libpng, for the asset generator and the replay's screenshots.
#include <platform/png_file.h>

#include <platform/formats/file_closer.h>
#include <platform/formats/png_errors.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

struct TImageSource
{
    std::FILE* file;
    int width;
    int height;
    bool withAlpha;
    png_bytep* rows;
};

void writeImageStep(png_structp png, png_infop info, void* context)
{
    const TImageSource& source = *static_cast<TImageSource*>(context);
    png_init_io(png, source.file);
    png_set_IHDR(png, info, png_uint_32(source.width), png_uint_32(source.height), 8,
                 source.withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, source.rows);
    png_write_end(png, nullptr);
}

// Frees libpng's structures on every way out of writePng.
struct TPngWriter
{
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~TPngWriter() { png_destroy_write_struct(&png, &info); }
};

// 0xAARRGGBB words to the byte order of a PNG row: R, G, B and, with alpha, A.
std::vector<png_byte> packRows(int width, int height, const std::uint32_t* argb, bool withAlpha)
{
    const std::size_t channels = withAlpha ? 4 : 3;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<png_byte> bytes(count * channels);
    png_byte* out = bytes.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t p = argb[i];
        *out++ = png_byte(p >> 16);
        *out++ = png_byte(p >> 8);
        *out++ = png_byte(p);
        if (withAlpha)
            *out++ = png_byte(p >> 24);
    }
    return bytes;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::uint32_t* argb,
              bool withAlpha, std::string& error)
{
    if (width <= 0 || height <= 0 || argb == nullptr)
    {
        error = "no pixels to write";
        return false;
    }
    std::vector<png_byte> bytes = packRows(width, height, argb, withAlpha);
    const std::size_t rowBytes = std::size_t(width) * (withAlpha ? 4 : 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = bytes.data() + y * rowBytes;

    TFilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file)
    {
        error = std::string("cannot create file: ") + std::strerror(errno);
        return false;
    }
    // From here on a failure leaves no half-written picture for a loader to trip on.
    const auto fail = [&](const std::string& why)
    {
        file.reset();
        std::remove(path.c_str());
        error = why;
        return false;
    };
    TPngMessage message;
    TPngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, onPngError, onPngWarning);
    if (writer.png)
        writer.info = png_create_info_struct(writer.png);
    if (!writer.info)
        return fail("out of memory");
    TImageSource source{file.get(), width, height, withAlpha, rows.data()};
    if (!runPngStep(writer.png, writer.info, writeImageStep, &source))
        return fail(message.text);
    // A full disk may only show when the last buffered bytes go out.
    if (std::fclose(file.release()) != 0)
        return fail(std::string("write failed: ") + std::strerror(errno));
    return true;
}
