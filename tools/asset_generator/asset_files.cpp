// tools/asset_generator/asset_files.cpp
#include <tools/asset_generator/asset_files.h>

#include <platform/formats/file_closer.h>
#include <platform/png_file.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

// Appends the lowest `bytes` bytes of value, least significant first: 0x1234 with bytes 2 gives
// 0x34 then 0x12.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

}  // namespace

bool writeFile(const std::string& path, const void* data, std::size_t size, std::string& error)
{
    TFilePtr out(std::fopen(path.c_str(), "wb"));
    if (!out)
    {
        error = std::string("cannot create file: ") + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(data, 1, size, out.get()) == size;
    // Closed by hand: a full disk may only show when the last buffered bytes go out.
    if (std::fclose(out.release()) != 0 || !written)
    {
        error = std::string("write failed: ") + std::strerror(errno);
        // Deletes the partly written file so that no truncated asset is left behind.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool writeWav(const std::string& path, const std::vector<double>& samples, int rate,
              std::string& error)
{
    constexpr int channels = 1;
    constexpr int bytesPerSample = 2;
    // Two bytes per mono sample, so 1000 samples give 2000 data bytes.
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * bytesPerSample);
    std::vector<std::uint8_t> file;
    // Byte by byte: GCC 12 mistakes a four-byte insert here for an overflow once writeWav is
    // inlined into main.
    const auto putTag = [&file](const char* tag)
    {
        for (int i = 0; i < 4; ++i)
            file.push_back(std::uint8_t(tag[i]));
    };
    putTag("RIFF");
    // The RIFF size counts every byte after these first eight: 4 for "WAVE", 24 for the fmt chunk,
    // 8 for the data header, then the samples.
    putLittleEndian(file, 36 + dataBytes, 4);
    putTag("WAVE");
    putTag("fmt ");
    putLittleEndian(file, 16, 4);  // the plain PCM format block
    putLittleEndian(file, 1, 2);   // PCM
    putLittleEndian(file, channels, 2);
    putLittleEndian(file, std::uint32_t(rate), 4);
    // Bytes per second, for example 44100 * 1 * 2 = 88200.
    putLittleEndian(file, std::uint32_t(rate * channels * bytesPerSample), 4);
    putLittleEndian(file, channels * bytesPerSample, 2);
    putLittleEndian(file, 8 * bytesPerSample, 2);
    putTag("data");
    putLittleEndian(file, dataBytes, 4);
    for (double v : samples)
    {
        // Scales -1 .. 1 to -32767 .. 32767. Out-of-range input is capped, so 1.5 gives 49151,
        // which is clamped to 32767.
        const long q = std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
        // The cast keeps the two's-complement low bits, so -1 is written as 0xFF 0xFF.
        putLittleEndian(file, std::uint32_t(q), 2);
    }

    // The file is built whole in memory first, so one call writes it or removes it.
    return writeFile(path, file.data(), file.size(), error);
}

bool writeImage(const std::string& path, const TImage& image, std::string& error)
{
    return writePng(path, image.width, image.height, image.pixels.data(), true, error);
}
