// platform/png_write.cpp
// PNG writing over libpng, for the asset generator and the replay's screenshots.
#include <platform/png_file.h>

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Where the error callback leaves libpng's message before it jumps back out of libpng.
struct TPngMessage
{
    char text[200];
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    TPngMessage* out = static_cast<TPngMessage*>(png_get_error_ptr(png));
    std::snprintf(out->text, sizeof out->text, "%s", message);
    png_longjmp(png, 1);
}

// libpng's default handler would print warnings on stderr; a writer has nothing to add.
void onPngWarning(png_structp, png_const_charp) {}

// The only frame that a libpng error jumps back to. Nothing here has a destructor, so the
// jump skips no clean-up; the caller owns the file, the rows and the libpng structs.
bool encodePng(png_structp png, png_infop info, std::FILE* file, int width, int height,
               bool withAlpha, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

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

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = std::string("cannot create file: ") + std::strerror(errno);
        return false;
    }
    TPngMessage message = {};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, onPngError, onPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info == nullptr)
        error = "out of memory";
    else if (!encodePng(png, info, file, width, height, withAlpha, rows.data()))
        error = message.text;
    else
        written = true;
    png_destroy_write_struct(&png, &info);

    // A full disk may only show when the last buffered bytes go out.
    if (std::fclose(file) != 0 && written)
    {
        error = std::string("write failed: ") + std::strerror(errno);
        written = false;
    }
    if (!written)
        std::remove(path.c_str());  // no half-written picture left for a loader to trip on
    return written;
}
