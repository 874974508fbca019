// platform/present/screen_rect.cpp
#include <platform/present/screen_rect.h>

#include <algorithm>
#include <cstdint>

TScreenRect letterbox(int screenWidth, int screenHeight, int width, int height)
{
    // Compares the aspects by cross-multiplying in 64 bits, so large sizes cannot overflow; a
    // screen at least as wide as the picture gets bars left and right. For a 1920x1080 screen and
    // a 4x3 picture: 5760 >= 4320, so w = 1440 and x = 240.
    if (std::int64_t(screenWidth) * height >= std::int64_t(screenHeight) * width)
    {
        const int w = int(std::int64_t(screenHeight) * width / height);
        return {(screenWidth - w) / 2, 0, w, screenHeight};
    }
    const int h = int(std::int64_t(screenWidth) * height / width);
    return {0, (screenHeight - h) / 2, screenWidth, h};
}

TScreenRect windowOnResizedScreen(const TScreenRect& window, int oldWidth, int oldHeight,
                                  int newWidth, int newHeight)
{
    const TScreenRect whole = {0, 0, newWidth, newHeight};
    if (window == TScreenRect{0, 0, oldWidth, oldHeight})
        return whole;
    const int right = std::min(window.x + window.w, newWidth);
    const int bottom = std::min(window.y + window.h, newHeight);
    const int x = std::max(window.x, 0);
    const int y = std::max(window.y, 0);
    // A window lying wholly outside the new screen has nothing left after the cut, so it covers
    // the whole new screen instead.
    if (right <= x || bottom <= y)
        return whole;
    return {x, y, right - x, bottom - y};
}
