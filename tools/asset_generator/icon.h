// tools/asset_generator/icon.h
// The icon: a star hole above the ball resting on the tilted bar, on a white tile like the
// field. Laid out in units of the icon's width (0 .. 1, y down) and drawn afresh at every size,
// so each one is sharp; the thin parts are held to a minimum width in pixels so that 16 px
// still reads. The SVG draws the same layout with flat shapes and gradients.
#pragma once

#include <platform/image.h>

#include <string>

// The icon pixels across.
TImage renderIcon(int pixels);
// The same layout on a 256-unit canvas, as an SVG document.
std::string iconSvg();
