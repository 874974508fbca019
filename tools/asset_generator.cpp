// tools/asset_generator.cpp
// quorveldan-assets DATA_DIR ICON_DIR SIZE...: draws the game's five pictures, its window icon
// and synthesises its three sounds into DATA_DIR, and writes the desktop icons into ICON_DIR,
// quorveldan-SIZE.png for each SIZE in pixels and quorveldan.svg. Everything comes from fixed
// numbers (the noise has a fixed seed), so every run writes the same bytes.
#include <platform/image.h>
#include <platform/png_file.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double smoothstep(double edge0, double edge1, double v)
{
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

struct TVec3
{
    double x, y, z;
};

double dot(const TVec3& a, const TVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TVec3 normalised(const TVec3& v)
{
    const double length = std::sqrt(dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// ---------------------------------------------------------------------------------------
// Pictures. Shaders take a point in image pixels (y down) and give a straight colour and the
// coverage there, all 0 .. 1. The colour must be defined outside the shape too: it is kept
// under alpha 0, so a filter that blends straight colours fades an edge into its own colour
// rather than into black.

struct TShade
{
    double r, g, b;
    double coverage;
};

// Samples per pixel along each axis: a 64-sample average gives a smooth edge on the small
// discs and keeps the star's one-pixel outline even.
constexpr int samplesPerAxis = 8;

std::uint32_t toArgb(double a, double r, double g, double b)
{
    const auto byte = [](double v) { return std::uint32_t(std::lround(clamp01(v) * 255.0)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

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

// Light comes from the upper left and a little toward the viewer, for all three pictures.
// x right, y up, z toward the viewer.
const TVec3 keyLight = normalised({-0.5, 0.6, 0.62});

// The ball: 32 x 32, a 16-pixel radius, so 12 pixels on screen at the game's 0.75 scale, the
// height the ball rides above the bar. The game tints it by 192/255, so the steel is drawn a
// little brighter than it should finally look, and with strong contrast: a mirror-like sky
// above the equator, a darker ground below it with a dark band at the horizon, a hard
// highlight upper left and a faint bounce of the white field along the lower-right rim.
constexpr int ballImageSize = 32;
constexpr double ballRadius = 16.0;

TShade shadeBall(double px, double py)
{
    double u = (px - ballImageSize * 0.5) / ballRadius;
    double v = (ballImageSize * 0.5 - py) / ballRadius;
    const double rr = u * u + v * v;
    const double coverage = rr <= 1.0 ? 1.0 : 0.0;
    if (rr > 0.998)
    {
        const double toRim = std::sqrt(0.998 / rr);
        u *= toRim;
        v *= toRim;
    }
    const TVec3 n = {u, v, std::sqrt(std::max(0.0, 1.0 - u * u - v * v))};
    // The view ray (0, 0, -1) mirrored about the normal.
    const TVec3 mirrored = {2.0 * n.z * n.x, 2.0 * n.z * n.y, 2.0 * n.z * n.z - 1.0};

    const double horizon = mirrored.y + 0.3;  // the horizon below the middle
    const double sky = 0.86 - 0.16 * std::max(0.0, horizon);
    const double ground = 0.3 + 0.45 * std::pow(std::max(0.0, -horizon), 1.2);
    double light = mix(ground, sky, smoothstep(-0.2, 0.1, horizon));
    light *= 0.82 + 0.18 * dot(mirrored, keyLight);

    const double facing = std::max(0.0, dot(mirrored, keyLight));
    light += 1.2 * std::pow(facing, 40.0) + 0.2 * std::pow(facing, 8.0);
    const TVec3 bounce = normalised({0.55, -0.55, -0.6});
    light += 0.28 * std::pow(std::max(0.0, dot(mirrored, bounce)), 6.0);
    // Darker towards the silhouette, which keeps the grey ball crisp on the white field.
    light *= 0.6 + 0.4 * std::pow(n.z, 0.4);

    return {light * 0.97, light * 0.99, light * 1.03, coverage};
}

// The hole: 32 x 32, 24 pixels on screen at 0.75. A near-black shaft of radius 10.5 with its
// lower-right inner wall faintly lit, inside a rounded lip (10.5 .. 15) that is shaded by the
// key light: dark where it faces away (upper left), pale where it faces the light. The lip
// fades out over its last two pixels into the white field.
constexpr int holeImageSize = 32;
constexpr double holeShaftRadius = 10.5;
constexpr double holeLipRadius = 15.0;
constexpr double holeFadeWidth = 2.0;

TShade shadeHole(double px, double py)
{
    const double dx = px - holeImageSize * 0.5;
    const double dy = holeImageSize * 0.5 - py;
    const double rho = std::sqrt(dx * dx + dy * dy);
    const double outX = rho > 0.0 ? dx / rho : 0.0;  // unit vector from the centre outward
    const double outY = rho > 0.0 ? dy / rho : 0.0;
    const double coverage = 1.0 - smoothstep(holeLipRadius - holeFadeWidth, holeLipRadius, rho);

    double grey;
    if (rho < holeShaftRadius)
    {
        const double wall = smoothstep(holeShaftRadius - 4.0, holeShaftRadius, rho);
        const double lit = std::max(0.0, -(outX * keyLight.x + outY * keyLight.y));
        grey = 0.05 + 0.22 * wall * lit;
    }
    else
    {
        // The lip turns from vertical at the shaft to flat at the field.
        const double t = clamp01((rho - holeShaftRadius) / (holeLipRadius - holeShaftRadius));
        const double tilt = (1.0 - t) * 0.45 * pi;
        const TVec3 n = {-outX * std::sin(tilt), -outY * std::sin(tilt), std::cos(tilt)};
        grey = 0.12 + 0.8 * clamp01(dot(n, keyLight));
    }
    return {grey, grey, grey * 1.02, coverage};
}

// The star marker: 44 x 44 at scale 1, centred 3 pixels above its hole and drawn under it, so
// the 24-pixel hole leaves its five points showing, about 7 to 12 pixels of each. Gold,
// bevelled into ten facets that the key light shades, with a dark outline. Its edge is only
// antialiased over a pixel: the first frame draws it masked (alpha >= 128, opaque), and a
// crisp edge looks the same either way.
constexpr int starImageSize = 44;
constexpr double starOuterRadius = 21.0;
constexpr double starInnerRadius = 8.8;
constexpr double starBevelHeight = 6.0;  // pixels the centre stands above the points
constexpr double starOutlineWidth = 1.4;

struct TPoint
{
    double x, y;
};

// Ten corners, outer and inner in turn, clockwise on screen from the top point; y up.
std::vector<TPoint> starCorners()
{
    std::vector<TPoint> corners;
    for (int k = 0; k < 10; ++k)
    {
        const double angle = pi * 0.5 - k * pi / 5.0;
        const double radius = k % 2 == 0 ? starOuterRadius : starInnerRadius;
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return corners;
}

double distanceToSegment(const TPoint& p, const TPoint& a, const TPoint& b)
{
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double t = clamp01(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey));
    return std::hypot(p.x - a.x - t * ex, p.y - a.y - t * ey);
}

bool insidePolygon(const TPoint& p, const std::vector<TPoint>& corners)
{
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
    {
        const TPoint& a = corners[i];
        const TPoint& b = corners[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// The colour of the facet between corners k and k + 1: the triangle they make with the raised
// centre, lit by the key light. Flat, so one colour per facet.
TShade starFacet(int k)
{
    static const std::vector<TPoint> corners = starCorners();
    const TPoint& a = corners[k];
    const TPoint& b = corners[(k + 1) % 10];
    const TVec3 ca = {a.x, a.y, -starBevelHeight};
    const TVec3 cb = {b.x, b.y, -starBevelHeight};
    TVec3 n = normalised(
        {ca.y * cb.z - ca.z * cb.y, ca.z * cb.x - ca.x * cb.z, ca.x * cb.y - ca.y * cb.x});
    if (n.z < 0.0)
        n = {-n.x, -n.y, -n.z};
    const double diffuse = std::max(0.0, dot(n, keyLight));
    // How straight the key light mirrors off the facet toward the viewer.
    const double shine = std::pow(std::max(0.0, 2.0 * diffuse * n.z - keyLight.z), 8.0);
    const double light = 0.3 + 0.9 * diffuse;
    return {std::min(1.0, 1.0 * light + 0.3 * shine), std::min(1.0, 0.74 * light + 0.3 * shine),
            std::min(1.0, 0.12 * light + 0.25 * shine), 1.0};
}

const TShade starOutline = {0.32, 0.16, 0.02, 1.0};

// outlineWidth in the star's own pixels: the icon draws the star small and needs it wider.
TShade shadeStarOutlined(double px, double py, double outlineWidth)
{
    static const std::vector<TPoint> corners = starCorners();
    const TPoint p = {px - starImageSize * 0.5, starImageSize * 0.5 - py};

    double edge = 1e9;
    for (std::size_t i = 0; i < corners.size(); ++i)
        edge = std::min(edge, distanceToSegment(p, corners[i], corners[(i + 1) % corners.size()]));
    const bool inside = insidePolygon(p, corners);
    if (!inside || edge < outlineWidth)
        return {starOutline.r, starOutline.g, starOutline.b, inside ? 1.0 : 0.0};

    double angle = pi * 0.5 - std::atan2(p.y, p.x);
    angle -= 2.0 * pi * std::floor(angle / (2.0 * pi));
    return starFacet(int(angle / (pi / 5.0)) % 10);
}

TShade shadeStar(double px, double py)
{
    return shadeStarOutlined(px, py, starOutlineWidth);
}

// The two drop masks, tested at scale 1 with the ball mask on the truncated ball centre and
// the hole mask on the hole centre. Both are even-sized, so each image's rectangle starts on
// a whole pixel whatever the sign of the position, and a texel is solid when its centre lies
// within half the image's size of the image's centre. A ball mask 8 across and a hole mask 6
// across overlap exactly when the two centres are less than 7 pixels apart: offsets (6, 0),
// (6, 3) and (4, 5) drop, (7, 0), (6, 4) and (5, 5) do not. On screen the ball (radius 12)
// then covers the hole's centre and most of its dark shaft (radius 8): a ball drops when it
// is visibly over the hole, and one that only grazes the lip rolls past. Smaller masks would
// also let a fast ball step over a hole between two ticks.
constexpr int ballMaskSize = 8;
constexpr int holeMaskSize = 6;

TImage solidDisc(int size)
{
    TImage image;
    image.width = size;
    image.height = size;
    image.pixels.resize(std::size_t(size) * std::size_t(size));
    const double radius = size * 0.5;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
            image.pixels[std::size_t(y) * size + x] =
                dx * dx + dy * dy <= radius * radius ? 0xFFFFFFFFu : 0u;
        }
    }
    return image;
}

// ---------------------------------------------------------------------------------------
// The icon: a star hole above the ball resting on the tilted bar, on a white tile like the
// field. Laid out in units of the icon's width (0 .. 1, y down) and drawn afresh at every size,
// so each one is sharp; the thin parts are held to a minimum width in pixels so that 16 px
// still reads. The SVG draws the same layout with flat shapes and gradients.

struct TIconLayout
{
    double tileInset = 0.03, tileCorner = 0.19, tileBorder = 0.025;
    TPoint starCentre = {0.6, 0.34};
    double starRadius = 0.31;  // the star's outer points
    TPoint barLeft = {0.1, 0.83}, barRight = {0.9, 0.66};
    double barWidth = 0.07, knobRadius = 0.05;
    double ballX = 0.3, ballRadius = 0.14;
};

constexpr TIconLayout iconLayout;

// Units per pixel of the star's and the hole's own pictures, as the game lays them: the hole
// 0.75 times its size, 3 pixels below the star's centre.
constexpr double iconStarPixel = iconLayout.starRadius / starOuterRadius;
constexpr double iconHolePixel = 0.75 * iconStarPixel;
constexpr TPoint iconHoleCentre = {iconLayout.starCentre.x,
                                   iconLayout.starCentre.y + 3.0 * iconStarPixel};

// The direction of the bar's centre line, left end to right, as a unit vector.
TPoint iconBarDirection()
{
    const double dx = iconLayout.barRight.x - iconLayout.barLeft.x;
    const double dy = iconLayout.barRight.y - iconLayout.barLeft.y;
    const double length = std::hypot(dx, dy);
    return {dx / length, dy / length};
}

// Where the ball touches the top of the bar, a bar as wide as width, at ballX.
TPoint iconBallCentre(double barWidth)
{
    const TPoint d = iconBarDirection();
    const TPoint up = {d.y, -d.x};
    const double t = (iconLayout.ballX - iconLayout.barLeft.x) / d.x;
    const double lift = barWidth * 0.5 + iconLayout.ballRadius;
    return {iconLayout.barLeft.x + t * d.x + lift * up.x,
            iconLayout.barLeft.y + t * d.y + lift * up.y};
}

// Layer over what is below: straight colours, coverage as alpha.
TShade over(const TShade& top, const TShade& below)
{
    const double a = top.coverage + below.coverage * (1.0 - top.coverage);
    if (a <= 0.0)
        return below;
    const auto channel = [&](double t, double b)
    { return (t * top.coverage + b * below.coverage * (1.0 - top.coverage)) / a; };
    return {channel(top.r, below.r), channel(top.g, below.g), channel(top.b, below.b), a};
}

bool insideRoundedSquare(double u, double v, double inset, double corner)
{
    const double lo = inset + corner, hi = 1.0 - inset - corner;
    const double dx = std::max({lo - u, 0.0, u - hi});
    const double dy = std::max({lo - v, 0.0, v - hi});
    return dx * dx + dy * dy <= corner * corner;
}

// The icon drawn pixels across; u, v in its pixels, as the other shaders take theirs.
TShade shadeIcon(double u, double v, int pixels)
{
    const double px = 1.0 / pixels;
    u *= px;
    v *= px;
    const TIconLayout& l = iconLayout;

    const double border = std::max(l.tileBorder, px);
    TShade shade = {0.55, 0.55, 0.56,
                    insideRoundedSquare(u, v, l.tileInset, l.tileCorner) ? 1.0 : 0.0};
    if (insideRoundedSquare(u, v, l.tileInset + border, l.tileCorner - border))
        shade = {1.0, 1.0, 1.0, 1.0};

    const double outline = std::max(starOutlineWidth, 0.5 * px / iconStarPixel);
    shade =
        over(shadeStarOutlined(starImageSize * 0.5 + (u - l.starCentre.x) / iconStarPixel,
                               starImageSize * 0.5 + (v - l.starCentre.y) / iconStarPixel, outline),
             shade);
    shade = over(shadeHole(holeImageSize * 0.5 + (u - iconHoleCentre.x) / iconHolePixel,
                           holeImageSize * 0.5 + (v - iconHoleCentre.y) / iconHolePixel),
                 shade);

    // The bar and its two end knobs, in the game's greys.
    const double barWidth = std::max(l.barWidth, 1.6 * px);
    const double knob = std::max(l.knobRadius, 1.2 * px);
    const TPoint d = iconBarDirection();
    const double along = (u - l.barLeft.x) * d.x + (v - l.barLeft.y) * d.y;
    const double across = (u - l.barLeft.x) * d.y - (v - l.barLeft.y) * d.x;
    const double barLength = std::hypot(l.barRight.x - l.barLeft.x, l.barRight.y - l.barLeft.y);
    if (along >= 0.0 && along <= barLength && std::fabs(across) <= barWidth * 0.5)
        shade = over({0.5, 0.5, 0.5, 1.0}, shade);
    for (const TPoint& end : {l.barLeft, l.barRight})
    {
        if (std::hypot(u - end.x, v - end.y) <= knob)
            shade = over({0.38, 0.38, 0.38, 1.0}, shade);
    }

    // The ball, tinted as the game tints it.
    const TPoint ball = iconBallCentre(barWidth);
    constexpr double tint = 192.0 / 255.0;
    TShade steel = shadeBall(ballImageSize * 0.5 + (u - ball.x) / l.ballRadius * ballRadius,
                             ballImageSize * 0.5 + (v - ball.y) / l.ballRadius * ballRadius);
    steel.r *= tint;
    steel.g *= tint;
    steel.b *= tint;
    return over(steel, shade);
}

TImage renderIcon(int pixels)
{
    return renderImage(pixels, pixels,
                       [pixels](double u, double v) { return shadeIcon(u, v, pixels); });
}

std::string svgColour(const TShade& s)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(toArgb(1.0, s.r, s.g, s.b) & 0xFFFFFFu));
    return text;
}

std::string svgNumber(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The same layout on a 256-unit canvas.
std::string iconSvg()
{
    constexpr double size = 256.0;
    const TIconLayout& l = iconLayout;
    const auto n = [](double units) { return svgNumber(units * size); };
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n"
        "  <defs>\n"
        // The hole's lip: dark on the side facing away from the light, upper left.
        "    <linearGradient id=\"lip\" x1=\"0.15\" y1=\"0.1\" x2=\"0.85\" y2=\"0.9\">\n"
        "      <stop offset=\"0\" stop-color=\"#1f1f20\"/>\n"
        "      <stop offset=\"0.5\" stop-color=\"#8a8a8c\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#e8e8ea\"/>\n"
        "    </linearGradient>\n"
        "    <radialGradient id=\"lipFade\">\n"
        "      <stop offset=\"0.85\" stop-color=\"#fff\" stop-opacity=\"1\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0\"/>\n"
        "    </radialGradient>\n"
        "    <mask id=\"lipMask\"><circle cx=\"0.5\" cy=\"0.5\" r=\"0.5\" "
        "fill=\"url(#lipFade)\" transform=\"";
    const double lip = holeLipRadius * iconHolePixel * size;
    svg += "translate(" + svgNumber(iconHoleCentre.x * size - lip) + " " +
           svgNumber(iconHoleCentre.y * size - lip) + ") scale(" + svgNumber(2.0 * lip) +
           ")\"/></mask>\n";
    // The ball: a highlight upper left, darker toward the rim.
    svg += "    <radialGradient id=\"steel\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\" fx=\"0.32\" "
           "fy=\"0.3\">\n"
           "      <stop offset=\"0\" stop-color=\"#ffffff\"/>\n"
           "      <stop offset=\"0.25\" stop-color=\"#b4b6ba\"/>\n"
           "      <stop offset=\"0.7\" stop-color=\"#7c7e82\"/>\n"
           "      <stop offset=\"1\" stop-color=\"#3a3b3d\"/>\n"
           "    </radialGradient>\n"
           "  </defs>\n";

    const double inset = l.tileInset * size, border = l.tileBorder * size;
    svg += "  <rect x=\"" + svgNumber(inset + border * 0.5) + "\" y=\"" +
           svgNumber(inset + border * 0.5) + "\" width=\"" +
           svgNumber(size - 2.0 * inset - border) + "\" height=\"" +
           svgNumber(size - 2.0 * inset - border) + "\" rx=\"" +
           svgNumber(l.tileCorner * size - border * 0.5) + "\" fill=\"#ffffff\" stroke=\"" +
           svgColour({0.55, 0.55, 0.56, 1.0}) + "\" stroke-width=\"" + svgNumber(border) + "\"/>\n";

    // The star: its outline, then the ten facets inset by the outline's width.
    const std::vector<TPoint> corners = starCorners();
    const auto starPoint = [&](const TPoint& c, double shrink)
    {
        return n(l.starCentre.x + c.x * shrink * iconStarPixel) + "," +
               n(l.starCentre.y - c.y * shrink * iconStarPixel);
    };
    svg += "  <polygon fill=\"" + svgColour(starOutline) + "\" points=\"";
    for (const TPoint& c : corners)
        svg += starPoint(c, 1.0) + " ";
    svg.back() = '"';
    svg += "/>\n";
    const double shrink = 1.0 - 2.2 * starOutlineWidth / starOuterRadius;
    for (int k = 0; k < 10; ++k)
    {
        svg += "  <polygon fill=\"" + svgColour(starFacet(k)) + "\" points=\"" +
               starPoint({0.0, 0.0}, shrink) + " " + starPoint(corners[k], shrink) + " " +
               starPoint(corners[(k + 1) % 10], shrink) + "\"/>\n";
    }

    svg += "  <circle cx=\"" + n(iconHoleCentre.x) + "\" cy=\"" + n(iconHoleCentre.y) + "\" r=\"" +
           svgNumber(lip) + "\" fill=\"url(#lip)\" mask=\"url(#lipMask)\"/>\n";
    svg += "  <circle cx=\"" + n(iconHoleCentre.x) + "\" cy=\"" + n(iconHoleCentre.y) + "\" r=\"" +
           n(holeShaftRadius * iconHolePixel) + "\" fill=\"#0d0d0e\"/>\n";

    svg += "  <line x1=\"" + n(l.barLeft.x) + "\" y1=\"" + n(l.barLeft.y) + "\" x2=\"" +
           n(l.barRight.x) + "\" y2=\"" + n(l.barRight.y) + "\" stroke=\"#808080\" " +
           "stroke-width=\"" + n(l.barWidth) + "\"/>\n";
    for (const TPoint& end : {l.barLeft, l.barRight})
    {
        svg += "  <circle cx=\"" + n(end.x) + "\" cy=\"" + n(end.y) + "\" r=\"" + n(l.knobRadius) +
               "\" fill=\"#616161\"/>\n";
    }
    const TPoint ball = iconBallCentre(l.barWidth);
    svg += "  <circle cx=\"" + n(ball.x) + "\" cy=\"" + n(ball.y) + "\" r=\"" + n(l.ballRadius) +
           "\" fill=\"url(#steel)\"/>\n";
    svg += "</svg>\n";
    return svg;
}

// ---------------------------------------------------------------------------------------
// Sounds: 16-bit mono PCM at 44100 Hz, peaks at -3 dBFS, the ends faded so nothing clicks.

constexpr int sampleRate = 44100;
constexpr double peakLevel = 0.708;  // -3 dBFS

// A fixed-seed xorshift: the same noise on every run and every machine.
class TNoise
{
public:
    // Uniform in [-1, 1).
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

// One decaying partial: frequency in Hz, amplitude, decay time constant in seconds.
struct TPartial
{
    double frequency;
    double amplitude;
    double decay;
};

double ring(const TPartial& p, double t)
{
    return p.amplitude * std::exp(-t / p.decay) * std::sin(2.0 * pi * p.frequency * t);
}

// A tap at start seconds: the modes struck together over a short, dull click of noise. It
// rings on to the end of the sound; the modes have died away long before.
void addTap(std::vector<double>& out, double start, double loudness,
            std::span<const TPartial> modes, TNoise& noise)
{
    double smoothed = 0.0;
    for (std::size_t i = std::size_t(start * sampleRate); i < out.size(); ++i)
    {
        const double t = double(i) / sampleRate - start;
        double v = 0.0;
        for (const TPartial& mode : modes)
            v += ring(mode, t);
        smoothed += 0.3 * (noise.next() - smoothed);  // low-passed, so a knock and not a hiss
        v += 0.5 * smoothed * std::exp(-t / 0.0012);
        out[i] += loudness * v;
    }
}

// Raised-cosine fades at both ends, then the peak brought to peakLevel.
void finishSound(std::vector<double>& s, double fadeIn, double fadeOut)
{
    const std::size_t in = std::size_t(fadeIn * sampleRate);
    const std::size_t out = std::size_t(fadeOut * sampleRate);
    for (std::size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(pi * double(i) / double(in));
    for (std::size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(pi * double(i) / double(out));
    double peak = 0.0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    for (double& v : s)
        v *= peakLevel / peak;
}

std::vector<double> samplesFor(double seconds)
{
    return std::vector<double>(std::size_t(seconds * sampleRate), 0.0);
}

// The star bonus bell, rung once per 100 points. The partials keep the ratios of a struck free
// bar (1, 2.76, 5.40, 8.93), so it rings like metal instead of singing like a note; higher
// partials die faster. Each has a weaker twin a few hertz above it, as a real bell's slightly
// uneven modes do: the pair beats into a gentle shimmer that never cancels to silence.
std::vector<double> synthesiseBell()
{
    constexpr double fundamental = 1318.5;
    const TPartial partials[] = {
        {fundamental, 1.0, 0.17},
        {fundamental * 2.76, 0.5, 0.075},
        {fundamental * 5.40, 0.26, 0.035},
        {fundamental * 8.93, 0.12, 0.018},
    };
    constexpr double twinOffset = 3.1;  // Hz
    constexpr double twinShare = 0.2;   // of the partial's amplitude
    std::vector<double> s = samplesFor(0.5);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = double(i) / sampleRate;
        for (const TPartial& p : partials)
        {
            s[i] += (1.0 - twinShare) * ring(p, t);
            s[i] += twinShare * ring({p.frequency + twinOffset, p.amplitude, p.decay}, t);
        }
    }
    finishSound(s, 0.0005, 0.08);
    return s;
}

// The ball falling into a hole: a click as it catches the lip, a hollow plunk whose pitch
// drops as the ball goes down, then a little rattle at the bottom, bounces coming quicker and
// softer.
std::vector<double> synthesiseEnter()
{
    std::vector<double> s = samplesFor(0.3);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = double(i) / sampleRate;
        const double frequency = 120.0 + 260.0 * std::exp(-t / 0.035);
        phase += 2.0 * pi * frequency / sampleRate;
        const double body = std::sin(phase) + 0.35 * std::sin(2.0 * phase + 0.6);
        s[i] = body * std::exp(-t / 0.055);
    }
    const TPartial rattle[] = {
        {1730.0, 0.6, 0.007},
        {2870.0, 0.4, 0.005},
        {4410.0, 0.25, 0.003},
        {520.0, 0.5, 0.009},
    };
    struct TBounce
    {
        double time, loudness;
    };
    const TBounce bounces[] = {
        {0.0, 0.3},    {0.080, 0.28}, {0.128, 0.2},  {0.162, 0.14},
        {0.186, 0.09}, {0.203, 0.06}, {0.215, 0.04},
    };
    TNoise noise;
    for (const TBounce& b : bounces)
        addTap(s, b.time, b.loudness, rattle, noise);
    finishSound(s, 0.001, 0.03);
    return s;
}

// The ball knocking against a rail: a dry knock of a few quickly damped modes over a click.
std::vector<double> synthesiseEdgeHit()
{
    const TPartial modes[] = {
        {210.0, 0.45, 0.02},  {640.0, 1.0, 0.03},    {1390.0, 0.6, 0.013},
        {2270.0, 0.4, 0.008}, {3810.0, 0.22, 0.004},
    };
    std::vector<double> s = samplesFor(0.1);
    TNoise noise;
    addTap(s, 0.0, 1.0, modes, noise);
    finishSound(s, 0.0005, 0.02);
    return s;
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

bool writeFile(const std::string& path, const void* data, std::size_t size, std::string& error)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
    {
        error = std::string("cannot create file: ") + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !written)
    {
        error = std::string("write failed: ") + std::strerror(errno);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool writeWav(const std::string& path, const std::vector<double>& samples, std::string& error)
{
    constexpr int channels = 1;
    constexpr int bytesPerSample = 2;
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
    putLittleEndian(file, 36 + dataBytes, 4);
    putTag("WAVE");
    putTag("fmt ");
    putLittleEndian(file, 16, 4);  // the plain PCM format block
    putLittleEndian(file, 1, 2);   // PCM
    putLittleEndian(file, channels, 2);
    putLittleEndian(file, sampleRate, 4);
    putLittleEndian(file, sampleRate * channels * bytesPerSample, 4);
    putLittleEndian(file, channels * bytesPerSample, 2);
    putLittleEndian(file, 8 * bytesPerSample, 2);
    putTag("data");
    putLittleEndian(file, dataBytes, 4);
    for (double v : samples)
    {
        const long q = std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
        putLittleEndian(file, std::uint32_t(q), 2);
    }

    return writeFile(path, file.data(), file.size(), error);
}

bool writeImage(const std::string& path, const TImage& image, std::string& error)
{
    return writePng(path, image.width, image.height, image.pixels.data(), true, error);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: quorveldan-assets DATA_DIR ICON_DIR SIZE...\n");
        return EXIT_FAILURE;
    }
    const std::string dataDir = std::string(argv[1]) + "/";
    const std::string iconDir = std::string(argv[2]) + "/";

    struct TPicture
    {
        std::string path;
        TImage image;
    };
    std::vector<TPicture> pictures = {
        {dataDir + "ball.png", renderImage(ballImageSize, ballImageSize, shadeBall)},
        {dataDir + "hole.png", renderImage(holeImageSize, holeImageSize, shadeHole)},
        {dataDir + "star.png", renderImage(starImageSize, starImageSize, shadeStar)},
        {dataDir + "ball_collide.png", solidDisc(ballMaskSize)},
        {dataDir + "hole_collide.png", solidDisc(holeMaskSize)},
        // The window's icon: the size window managers ask for most.
        {dataDir + "icon.png", renderIcon(64)},
    };
    for (int i = 3; i < argc; ++i)
    {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024)
        {
            std::fprintf(stderr, "quorveldan-assets: icon size '%s' is not 1 to 1024\n", argv[i]);
            return EXIT_FAILURE;
        }
        pictures.push_back(
            {iconDir + "quorveldan-" + std::to_string(size) + ".png", renderIcon(size)});
    }
    struct TRecording
    {
        const char* name;
        std::vector<double> samples;
    };
    const TRecording recordings[] = {
        {"bell.wav", synthesiseBell()},
        {"enter.wav", synthesiseEnter()},
        {"hit_edge.wav", synthesiseEdgeHit()},
    };

    std::string error;
    for (const TPicture& p : pictures)
    {
        if (!writeImage(p.path, p.image, error))
        {
            std::fprintf(stderr, "quorveldan-assets: %s: %s\n", p.path.c_str(), error.c_str());
            return EXIT_FAILURE;
        }
    }
    for (const TRecording& r : recordings)
    {
        if (!writeWav(dataDir + r.name, r.samples, error))
        {
            std::fprintf(stderr, "quorveldan-assets: %s%s: %s\n", dataDir.c_str(), r.name,
                         error.c_str());
            return EXIT_FAILURE;
        }
    }
    const std::string svgPath = iconDir + "quorveldan.svg";
    const std::string svg = iconSvg();
    if (!writeFile(svgPath, svg.data(), svg.size(), error))
    {
        std::fprintf(stderr, "quorveldan-assets: %s: %s\n", svgPath.c_str(), error.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
