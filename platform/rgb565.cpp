#include <platform/rgb565.h>

void packRgb565(const std::uint32_t* source, int count, std::uint16_t* target)
{
    // A plain loop the compiler vectorises.
    for (int i = 0; i < count; ++i)
        target[i] = rgb565(source[i]);
}
