/*
 * Fits the size first and the position second, because the furthest position allowed depends on
 * the fitted size. If the minimum size is larger than the desktop, the outer max pins the corner
 * at 0.
 */
#include <platform/storage/display_place.h>

#include <algorithm>

TWindowRect fitWindow(const TWindowRect& window, int desktopWidth, int desktopHeight, int minWidth,
                      int minHeight)
{
    TWindowRect fitted;
    fitted.width = std::max(std::min(window.width, desktopWidth), minWidth);
    fitted.height = std::max(std::min(window.height, desktopHeight), minHeight);
    fitted.x = std::max(std::min(window.x, desktopWidth - fitted.width), 0);
    fitted.y = std::max(std::min(window.y, desktopHeight - fitted.height), 0);
    return fitted;
}
