// tools/asset_generator/icon.cpp
#include <tools/asset_generator/icon.h>

#include <tools/asset_generator/pictures.h>
#include <tools/asset_generator/shading.h>

#include <game/layout.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

// Lengths and positions are in units of the icon's width, y down; renderIcon scales them by the
// pixel count and iconSvg by 256.
struct TIconLayout
{
    double tileInset = 0.03, tileCorner = 0.19, tileBorder = 0.025;
    TPoint starCentre = {0.6, 0.34};
    double starRadius = 0.31;  // the star's outer points
    // With y down, barLeft is the lower end, so the bar climbs to the right.
    TPoint barLeft = {0.1, 0.83}, barRight = {0.9, 0.66};
    double barWidth = 0.07, knobRadius = 0.05;
    // ballX locates the point on the bar's centre line under the ball, not the ball's centre.
    double ballX = 0.3, ballRadius = 0.14;
};

constexpr TIconLayout iconLayout;

// Units per pixel of the star's and the hole's own pictures, as the game lays them: the hole
// 0.75 times its size, 3 pixels below the star's centre.
constexpr double iconStarPixel = iconLayout.starRadius / starOuterRadius;
constexpr double iconHolePixel = imageScale * iconStarPixel;
constexpr TPoint iconHoleCentre = {iconLayout.starCentre.x,
                                   iconLayout.starCentre.y + starRaise* iconStarPixel};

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
    // A quarter turn of d, about (-0.208, -0.978) for the default bar, pointing up on screen and
    // out of the bar's upper face.
    const TPoint up = {d.y, -d.x};
    const double t = (iconLayout.ballX - iconLayout.barLeft.x) / d.x;
    // Half the bar plus the ball's radius rests the ball on that face: 0.035 + 0.14 = 0.175, which
    // puts the centre near (0.264, 0.616).
    const double lift = barWidth * 0.5 + iconLayout.ballRadius;
    return {iconLayout.barLeft.x + t * d.x + lift * up.x,
            iconLayout.barLeft.y + t * d.y + lift * up.y};
}

// Layer over what is below: straight colours, coverage as alpha.
TShade over(const TShade& top, const TShade& below)
{
    // Combined coverage under source-over: 0.5 over 0.5 gives 0.75.
    const double a = top.coverage + below.coverage * (1.0 - top.coverage);
    // When both layers are empty the lower one is returned, so its straight colour survives under
    // alpha 0 and nothing divides by zero.
    if (a <= 0.0)
        return below;
    // Each channel is weighted by its layer's share of the coverage and divided by a to stay
    // straight: half-covered white over opaque black gives 0.5.
    const auto channel = [&](double t, double b)
    { return (t * top.coverage + b * below.coverage * (1.0 - top.coverage)) / a; };
    return {channel(top.r, below.r), channel(top.g, below.g), channel(top.b, below.b), a};
}

// dx and dy are zero within [lo, hi] on their axis, so one distance test gives both the straight
// sides and the round corners.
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

    // At least a pixel: at 16 pixels tileBorder alone would be 0.4 px.
    const double border = std::max(l.tileBorder, px);
    TShade shade = {0.55, 0.55, 0.56,
                    insideRoundedSquare(u, v, l.tileInset, l.tileCorner) ? 1.0 : 0.0};
    if (insideRoundedSquare(u, v, l.tileInset + border, l.tileCorner - border))
        shade = {1.0, 1.0, 1.0, 1.0};

    // At least half a pixel, measured in star pixels: at 16 pixels 0.5 × 0.0625 / 0.01476 ≈ 2.1
    // replaces 1.4.
    const double outline = std::max(starOutlineWidth, 0.5 * px / iconStarPixel);
    // The layers go tile, star, hole, bar, knobs, ball, each over the last; each picture's pixel
    // is the offset from its centre divided by the units per picture pixel.
    shade =
        over(shadeStarOutlined(starImageSize * 0.5 + (u - l.starCentre.x) / iconStarPixel,
                               starImageSize * 0.5 + (v - l.starCentre.y) / iconStarPixel, outline),
             shade);
    shade = over(shadeHole(holeImageSize * 0.5 + (u - iconHoleCentre.x) / iconHolePixel,
                           holeImageSize * 0.5 + (v - iconHoleCentre.y) / iconHolePixel),
                 shade);

    // The bar and its two end knobs, in the game's greys.
    const double barWidth = std::max(l.barWidth, 1.6 * px);
    // The thin parts are held to a pixel minimum so they still show at 16 pixels.
    const double knob = std::max(l.knobRadius, 1.2 * px);
    const TPoint d = iconBarDirection();
    // along projects the point onto the bar; across is its signed distance from the centre line.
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
    // The ball is centred with the widened barWidth, so it stays on the bar as drawn; ballRadius
    // picture pixels span l.ballRadius units.
    TShade steel = shadeBall(ballImageSize * 0.5 + (u - ball.x) / l.ballRadius * ballRadius,
                             ballImageSize * 0.5 + (v - ball.y) / l.ballRadius * ballRadius);
    steel.r *= tint;
    steel.g *= tint;
    steel.b *= tint;
    return over(steel, shade);
}

// Alpha is set to 1 and then masked off, leaving six hex digits; coverage plays no part.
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

}  // namespace

// Square; renderImage passes pixel coordinates and shadeIcon rescales them by pixels.
TImage renderIcon(int pixels)
{
    return renderImage(pixels, pixels,
                       [pixels](double u, double v) { return shadeIcon(u, v, pixels); });
}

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
    // The mask circle is written on a unit square, then moved onto the lip's bounding square and
    // scaled by its diameter, so lipFade clears the lip's outer 15 %.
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

    // The stroke straddles the path, so insetting by half the border and shrinking rx by half puts
    // the stroke's outer edge where insideRoundedSquare puts the tile's.
    const double inset = l.tileInset * size, border = l.tileBorder * size;
    svg += "  <rect x=\"" + svgNumber(inset + border * 0.5) + "\" y=\"" +
           svgNumber(inset + border * 0.5) + "\" width=\"" +
           svgNumber(size - 2.0 * inset - border) + "\" height=\"" +
           svgNumber(size - 2.0 * inset - border) + "\" rx=\"" +
           svgNumber(l.tileCorner * size - border * 0.5) + "\" fill=\"#ffffff\" stroke=\"" +
           svgColour({0.55, 0.55, 0.56, 1.0}) + "\" stroke-width=\"" + svgNumber(border) + "\"/>\n";

    // The star: its outline, then the ten facets inset by the outline's width.
    const std::vector<TPoint> corners = starCorners();
    // starCorners are y up and SVG is y down, hence the minus; shrink pulls a corner toward the
    // centre.
    const auto starPoint = [&](const TPoint& c, double shrink)
    {
        return n(l.starCentre.x + c.x * shrink * iconStarPixel) + "," +
               n(l.starCentre.y - c.y * shrink * iconStarPixel);
    };
    // The full star in the outline colour; the shrunken facets drawn over it leave the rim.
    svg += "  <polygon fill=\"" + svgColour(starOutline) + "\" points=\"";
    for (const TPoint& c : corners)
        svg += starPoint(c, 1.0) + " ";
    svg.back() = '"';
    svg += "/>\n";
    // 1 - 2.2 × 1.4 / 21 ≈ 0.853, which pulls the outer points in by 3.08 star pixels and the
    // inner corners by less.
    const double shrink = 1.0 - 2.2 * starOutlineWidth / starOuterRadius;
    for (int k = 0; k < 10; ++k)
    {
        svg += "  <polygon fill=\"" + svgColour(starFacet(k)) + "\" points=\"" +
               starPoint({0.0, 0.0}, shrink) + " " + starPoint(corners[k], shrink) + " " +
               starPoint(corners[(k + 1) % 10], shrink) + "\"/>\n";
    }

    // The shaft is drawn over the lip, as the picture's dark centre sits inside its shaded ring.
    svg += "  <circle cx=\"" + n(iconHoleCentre.x) + "\" cy=\"" + n(iconHoleCentre.y) + "\" r=\"" +
           svgNumber(lip) + "\" fill=\"url(#lip)\" mask=\"url(#lipMask)\"/>\n";
    svg += "  <circle cx=\"" + n(iconHoleCentre.x) + "\" cy=\"" + n(iconHoleCentre.y) + "\" r=\"" +
           n(holeShaftRadius * iconHolePixel) + "\" fill=\"#0d0d0e\"/>\n";

    // SVG's default butt caps give flat ends, as in the bitmap.
    svg += "  <line x1=\"" + n(l.barLeft.x) + "\" y1=\"" + n(l.barLeft.y) + "\" x2=\"" +
           n(l.barRight.x) + "\" y2=\"" + n(l.barRight.y) + "\" stroke=\"#808080\" " +
           "stroke-width=\"" + n(l.barWidth) + "\"/>\n";
    for (const TPoint& end : {l.barLeft, l.barRight})
    {
        svg += "  <circle cx=\"" + n(end.x) + "\" cy=\"" + n(end.y) + "\" r=\"" + n(l.knobRadius) +
               "\" fill=\"#616161\"/>\n";
    }
    // The unwidened bar width: the SVG scales, so no pixel minimum applies.
    const TPoint ball = iconBallCentre(l.barWidth);
    svg += "  <circle cx=\"" + n(ball.x) + "\" cy=\"" + n(ball.y) + "\" r=\"" + n(l.ballRadius) +
           "\" fill=\"url(#steel)\"/>\n";
    svg += "</svg>\n";
    return svg;
}
