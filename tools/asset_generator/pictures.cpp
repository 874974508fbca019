// tools/asset_generator/pictures.cpp
#include <tools/asset_generator/pictures.h>

#include <algorithm>
#include <cmath>

namespace
{

// Coverage falls from 1 at radius 13 to 0 at 15.
constexpr double holeFadeWidth = 2.0;  // the lip's last pixels, faded into the field
constexpr double starInnerRadius = 8.8;
// The centre's height over the corners; it sets the slope of the facets in starFacet.
constexpr double starBevelHeight = 6.0;  // pixels the centre stands above the points

double distanceToSegment(const TPoint& p, const TPoint& a, const TPoint& b)
{
    const double ex = b.x - a.x, ey = b.y - a.y;
    // The projection is clamped to the segment, so past either end the distance is to that
    // endpoint.
    const double t = clamp01(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey));
    return std::hypot(p.x - a.x - t * ex, p.y - a.y - t * ey);
}

// An even-odd ray cast toward +x; the half-open y test counts a shared vertex once and skips
// horizontal edges, so their division never runs.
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

}  // namespace

TShade shadeBall(double px, double py)
{
    double u = (px - ballImageSize * 0.5) / ballRadius;
    double v = (ballImageSize * 0.5 - py) / ballRadius;
    const double rr = u * u + v * v;
    const double coverage = rr <= 1.0 ? 1.0 : 0.0;
    // Points on or past the rim are pulled just inside so the normal stays defined; outside the
    // disc this keeps a rim colour under coverage 0.
    if (rr > 0.998)
    {
        const double toRim = std::sqrt(0.998 / rr);
        u *= toRim;
        v *= toRim;
    }
    const TVec3 n = {u, v, std::sqrt(std::max(0.0, 1.0 - u * u - v * v))};
    // The view ray (0, 0, -1) mirrored about the normal.
    const TVec3 mirrored = {2.0 * n.z * n.x, 2.0 * n.z * n.y, 2.0 * n.z * n.z - 1.0};

    // The boundary between sky and ground lies where the reflected ray points 0.3 below level.
    const double horizon = mirrored.y + 0.3;  // the horizon below the middle
    const double sky = 0.86 - 0.16 * std::max(0.0, horizon);
    const double ground = 0.3 + 0.45 * std::pow(std::max(0.0, -horizon), 1.2);
    // Blended over horizon -0.2 .. 0.1, with pure ground below that band and pure sky above it.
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

TShade shadeHole(double px, double py)
{
    const double dx = px - holeImageSize * 0.5;
    const double dy = holeImageSize * 0.5 - py;
    const double rho = std::sqrt(dx * dx + dy * dy);
    // Zero at the exact centre, which avoids a division by zero.
    const double outX = rho > 0.0 ? dx / rho : 0.0;  // unit vector from the centre outward
    const double outY = rho > 0.0 ? dy / rho : 0.0;
    const double coverage = 1.0 - smoothstep(holeLipRadius - holeFadeWidth, holeLipRadius, rho);

    double grey;
    if (rho < holeShaftRadius)
    {
        // The wall brightens over the shaft's outer 4 pixels; lit is positive where the outward
        // direction opposes the light, on the lower right.
        const double wall = smoothstep(holeShaftRadius - 4.0, holeShaftRadius, rho);
        const double lit = std::max(0.0, -(outX * keyLight.x + outY * keyLight.y));
        grey = 0.05 + 0.22 * wall * lit;
    }
    else
    {
        // The lip turns from vertical at the shaft to flat at the field.
        const double t = clamp01((rho - holeShaftRadius) / (holeLipRadius - holeShaftRadius));
        // The tilt runs from 0.45 π at the shaft to 0 at the lip's edge, and the normal leans
        // toward the centre, so the lip faces the light on its lower right.
        const double tilt = (1.0 - t) * 0.45 * pi;
        const TVec3 n = {-outX * std::sin(tilt), -outY * std::sin(tilt), std::cos(tilt)};
        grey = 0.12 + 0.8 * clamp01(dot(n, keyLight));
    }
    return {grey, grey, grey * 1.02, coverage};
}

std::vector<TPoint> starCorners()
{
    std::vector<TPoint> corners;
    for (int k = 0; k < 10; ++k)
    {
        // Starts at the top (π/2) and steps 36° clockwise with y up; even k are the outer points.
        const double angle = pi * 0.5 - k * pi / 5.0;
        const double radius = k % 2 == 0 ? starOuterRadius : starInnerRadius;
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return corners;
}

TShade starFacet(int k)
{
    static const std::vector<TPoint> corners = starCorners();
    const TPoint& a = corners[k];
    const TPoint& b = corners[(k + 1) % 10];
    const TVec3 ca = {a.x, a.y, -starBevelHeight};
    const TVec3 cb = {b.x, b.y, -starBevelHeight};
    // The cross product of the edges running from the raised centre down to the two corners; it is
    // flipped below if needed so the normal faces the viewer.
    TVec3 n = normalised(
        {ca.y * cb.z - ca.z * cb.y, ca.z * cb.x - ca.x * cb.z, ca.x * cb.y - ca.y * cb.x});
    if (n.z < 0.0)
        n = {-n.x, -n.y, -n.z};
    const double diffuse = std::max(0.0, dot(n, keyLight));
    // How straight the key light mirrors off the facet toward the viewer.
    const double shine = std::pow(std::max(0.0, 2.0 * diffuse * n.z - keyLight.z), 8.0);
    const double light = 0.3 + 0.9 * diffuse;
    // Gold: red takes the full light, green 0.74 of it and blue 0.12, each capped at 1.
    return {std::min(1.0, 1.0 * light + 0.3 * shine), std::min(1.0, 0.74 * light + 0.3 * shine),
            std::min(1.0, 0.12 * light + 0.25 * shine), 1.0};
}

const TShade starOutline = {0.32, 0.16, 0.02, 1.0};

TShade shadeStarOutlined(double px, double py, double outlineWidth)
{
    static const std::vector<TPoint> corners = starCorners();
    const TPoint p = {px - starImageSize * 0.5, starImageSize * 0.5 - py};

    double edge = 1e9;
    for (std::size_t i = 0; i < corners.size(); ++i)
        edge = std::min(edge, distanceToSegment(p, corners[i], corners[(i + 1) % corners.size()]));
    const bool inside = insidePolygon(p, corners);
    // Outside the star, the outline colour under coverage 0; inside but nearer an edge than
    // outlineWidth, the opaque outline.
    if (!inside || edge < outlineWidth)
        return {starOutline.r, starOutline.g, starOutline.b, inside ? 1.0 : 0.0};

    // The angle runs clockwise from the top, wrapped into [0, 2π); corner k sits at k × 36°, so
    // the sector index names the facet between corners k and k + 1, and straight up gives 0.
    double angle = pi * 0.5 - std::atan2(p.y, p.x);
    angle -= 2.0 * pi * std::floor(angle / (2.0 * pi));
    return starFacet(int(angle / (pi / 5.0)) % 10);
}

TShade shadeStar(double px, double py)
{
    return shadeStarOutlined(px, py, starOutlineWidth);
}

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
            // Each texel centre is tested against radius size / 2: for size 6, texel (0, 2) at
            // (-2.5, -0.5) is solid (6.5 ≤ 9), while corner (0, 0) at 12.5 is not.
            const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
            image.pixels[std::size_t(y) * size + x] =
                dx * dx + dy * dy <= radius * radius ? 0xFFFFFFFFu : 0u;
        }
    }
    return image;
}
