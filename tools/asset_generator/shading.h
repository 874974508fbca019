// tools/asset_generator/shading.h
// What the pictures and the icon are drawn with: a few vector and easing helpers, the key
// light they share, and the sampler that turns a shader into an image.
//
// Shaders take a point in image pixels (y down) and give a straight colour and the coverage
// there, all 0 .. 1. The colour must be defined outside the shape too: it is kept under
// alpha 0, so a filter that blends straight colours fades an edge into its own colour rather
// than into black.
#pragma once

#include <platform/image.h>

#include <cstddef>
#include <cstdint>
#include <numbers>

using std::numbers::pi;

double clamp01(double v);
double smoothstep(double edge0, double edge1, double v);
double mix(double a, double b, double t);

struct TVec3
{
    double x, y, z;
};

struct TPoint
{
    double x, y;
};

double dot(const TVec3& a, const TVec3& b);
TVec3 normalised(const TVec3& v);

// Light comes from the upper left and a little toward the viewer, for all three pictures and
// the icon. x right, y up, z toward the viewer.
extern const TVec3 keyLight;

struct TShade
{
    double r, g, b;
    double coverage;
};

// Samples per pixel along each axis: a 64-sample average gives a smooth edge on the small
// discs and keeps the star's one-pixel outline even.
constexpr int samplesPerAxis = 8;

// Colour and alpha, each 0 .. 1 and clamped to it, as a 0xAARRGGBB word.
std::uint32_t toArgb(double a, double r, double g, double b);

// Each pixel the average of samplesPerAxis squared points of the shader, its colour weighted
// by coverage.
template <typename Shader>
TImage renderImage(int width, int height, const Shader& shade)
{
    TImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            double r = 0.0, g = 0.0, b = 0.0, covered = 0.0;
            for (int sy = 0; sy < samplesPerAxis; ++sy)
            {
                for (int sx = 0; sx < samplesPerAxis; ++sx)
                {
                    const TShade s =
                        shade(x + (sx + 0.5) / samplesPerAxis, y + (sy + 0.5) / samplesPerAxis);
                    r += s.r * s.coverage;
                    g += s.g * s.coverage;
                    b += s.b * s.coverage;
                    covered += s.coverage;
                }
            }
            std::uint32_t& pixel = image.pixels[std::size_t(y) * width + x];
            if (covered > 0.0)
            {
                pixel = toArgb(covered / (samplesPerAxis * samplesPerAxis), r / covered,
                               g / covered, b / covered);
            }
            else
            {
                const TShade s = shade(x + 0.5, y + 0.5);
                pixel = toArgb(0.0, s.r, s.g, s.b);
            }
        }
    }
    return image;
}
