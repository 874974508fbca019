// platform/storage/display_place.h
// How the game's display stands: full screen or in its window, and where the window is.
#pragma once

#include <optional>

struct TWindowRect
{
    int x = 0, y = 0;  // the top-left corner on the desktop
    int width = 0, height = 0;
    bool operator==(const TWindowRect&) const = default;
};

struct TDisplayPlace
{
    bool fullScreen = true;
    // The window as the player last left it; absent until there has been one.
    std::optional<TWindowRect> window;
    bool operator==(const TDisplayPlace&) const = default;
};

// A window kept from another run, fitted to the desktop as it is now (every monitor, from
// (0, 0) to desktopWidth x desktopHeight): no larger than the desktop nor smaller than
// minWidth x minHeight, and moved the least that puts it wholly on the desktop, so a window
// left on a monitor since unplugged comes back where it can be seen.
TWindowRect fitWindow(const TWindowRect& window, int desktopWidth, int desktopHeight, int minWidth,
                      int minHeight);
