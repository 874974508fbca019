// tools/asset_generator/pictures.h
// The game's five pictures: the ball, the hole and the star marker shaded, and the two drop
// masks. The icon draws the same shaders small, so their sizes are here too.
#pragma once

#include <tools/asset_generator/shading.h>

#include <platform/image.h>

#include <vector>

// The ball: 32 x 32, a 16-pixel radius, so 12 pixels on screen at the game's 0.75 scale, the
// height the ball rides above the bar. The game tints it by 192/255, so the steel is drawn a
// little brighter than it should finally look, and with strong contrast: a mirror-like sky
// above the equator, a darker ground below it with a dark band at the horizon, a hard
// highlight upper left and a faint bounce of the white field along the lower-right rim.
constexpr int ballImageSize = 32;
constexpr double ballRadius = 16.0;

TShade shadeBall(double px, double py);

// The hole: 32 x 32, 24 pixels on screen at 0.75. A near-black shaft of radius 10.5 with its
// lower-right inner wall faintly lit, inside a rounded lip (10.5 .. 15) that is shaded by the
// key light: dark where it faces away (upper left), pale where it faces the light. The lip
// fades out over its last two pixels into the white field.
constexpr int holeImageSize = 32;
constexpr double holeShaftRadius = 10.5;
constexpr double holeLipRadius = 15.0;

TShade shadeHole(double px, double py);

// The star marker: 44 x 44 at scale 1, centred 3 pixels above its hole and drawn under it, so
// the 24-pixel hole leaves its five points showing, about 7 to 12 pixels of each. Gold,
// bevelled into ten facets that the key light shades, with a dark outline. Its edge is only
// antialiased over a pixel: the first frame draws it masked (alpha >= 128, opaque), and a
// crisp edge looks the same either way.
constexpr int starImageSize = 44;
constexpr double starOuterRadius = 21.0;
constexpr double starOutlineWidth = 1.4;

// Ten corners, outer and inner in turn, clockwise on screen from the top point; y up.
std::vector<TPoint> starCorners();
// The colour of the facet between corners k and k + 1: the triangle they make with the raised
// centre, lit by the key light. Flat, so one colour per facet.
TShade starFacet(int k);
extern const TShade starOutline;
// outlineWidth in the star's own pixels: the icon draws the star small and needs it wider.
TShade shadeStarOutlined(double px, double py, double outlineWidth);
TShade shadeStar(double px, double py);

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

// A size x size disc, opaque white inside and clear outside.
TImage solidDisc(int size);
