// game/truncate.h
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversion toward zero, as the game turns a real position into a whole one. The bar can be
// lifted without limit, so out-of-range values saturate (and NaN gives 0) instead of being the
// undefined behaviour of a plain cast.
inline std::int32_t Truncate(float value)
{
    constexpr float limit = 2147483648.0f;  // 2^31, exact in float
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<std::int32_t>::max();
    if (value < -limit)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
