// tools/asset_generator/shading.cpp
#include <tools/asset_generator/shading.h>

#include <algorithm>
#include <cmath>

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double smoothstep(double edge0, double edge1, double v)
{
    // The Hermite curve 3t² - 2t³ of the clamped position: halfway between the edges gives 0.5.
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

double dot(const TVec3& a, const TVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TVec3 normalised(const TVec3& v)
{
    const double length = std::sqrt(dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// The written values give only a direction; normalising makes it unit length for the dot products.
const TVec3 keyLight = normalised({-0.5, 0.6, 0.62});

std::uint32_t toArgb(double a, double r, double g, double b)
{
    // Each value is clamped, scaled and rounded, so 0.5 becomes 128 (127.5 rounds away from zero).
    const auto byte = [](double v) { return std::uint32_t(std::lround(clamp01(v) * 255.0)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}
