// tests/fuzz/png_fuzz.cpp
// Any bytes through the PNG decoder: a picture that decodes is whole, one that does not says
// why, and nothing crashes, leaks or reads out of bounds on the way.
#include <platform/png_file.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t signatureBytes = 8;
constexpr std::size_t chunkOverhead = 12;  // length, type, CRC

// A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "png_fuzz: %s\n", what);
    std::abort();
}

void decodeAndCheck(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const TImagePtr image = decodeImage(data, size, error);
    if (!image)
    {
        require(!error.empty(), "failed without a reason");
        return;
    }
    require(image->width > 0 && image->height > 0, "decoded an empty picture");
    require(image->pixels.size() == std::size_t(image->width) * std::size_t(image->height),
            "pixel count does not match width x height");
}

std::uint32_t readBigEndian(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// The CRC-32 every PNG chunk ends with, over its type and data.
std::uint32_t chunkCrc(const std::uint8_t* p, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Puts right the CRC of every whole chunk after the signature; true when one was wrong.
bool repairCrcs(std::vector<std::uint8_t>& bytes)
{
    bool repaired = false;
    std::size_t at = signatureBytes;
    while (bytes.size() - at >= chunkOverhead)
    {
        const std::uint32_t length = readBigEndian(&bytes[at]);
        if (length > bytes.size() - at - chunkOverhead)
            break;
        const std::size_t crcAt = at + 8 + length;
        const std::uint32_t crc = chunkCrc(&bytes[at + 4], std::size_t(length) + 4);
        if (readBigEndian(&bytes[crcAt]) != crc)
        {
            for (int i = 0; i < 4; ++i)
                bytes[crcAt + i] = std::uint8_t(crc >> (24 - 8 * i));
            repaired = true;
        }
        at = crcAt + 4;
    }
    return repaired;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    decodeAndCheck(data, size);
    // libpng refuses a chunk whose CRC is wrong, so nearly every mutation would stop at the
    // first chunk it touched. The same bytes with their CRCs put right reach the chunk's
    // decoder and the pixels behind it.
    if (size < signatureBytes)
        return 0;
    std::vector<std::uint8_t> repaired(data, data + size);
    if (repairCrcs(repaired))
        decodeAndCheck(repaired.data(), repaired.size());
    return 0;
}
