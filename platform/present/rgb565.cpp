#include <platform/present/rgb565.h>

#include <cstring>

namespace
{

// Eight pixels at a time in vector extensions (SSE2 on x86-64, NEON on ARM): g++ -O2 leaves
// the plain loop scalar, and it was most of the game's CPU on a 16-bit screen.
using TPixels = std::uint32_t __attribute__((vector_size(32)));
using TPacked = std::uint16_t __attribute__((vector_size(16)));

}  // namespace

void packRgb565(const std::uint32_t* source, int count, std::uint16_t* target)
{
    constexpr int lanes = sizeof(TPixels) / sizeof(std::uint32_t);
    int i = 0;
    for (; i + lanes <= count; i += lanes)
    {
        TPixels p;
        std::memcpy(&p, source + i, sizeof p);
        const TPixels packed = ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F);
        const TPacked out = __builtin_convertvector(packed, TPacked);
        std::memcpy(target + i, &out, sizeof out);
    }
    for (; i < count; ++i)
        target[i] = rgb565(source[i]);
}
