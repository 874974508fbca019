/*
 * Before each picture, surface() checks the window's size against the storage's. When they differ,
 * it remakes the storage through the subclass's drop() and make(), then hands out next().
 */
#include <platform/sdl/own_surface.h>

#include <SDL.h>

#include <algorithm>

SDL_Surface* TOwnSurface::surface()
{
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width <= 0 || height <= 0)
        return nullptr;
    if (width != width_ || height != height_)
    {
        drop();
        // Zeroed before make(), so a failed make leaves a size that no window matches, and the
        // next call tries again.
        width_ = height_ = 0;
        if (!make(width, height))
        {
            drop();
            return nullptr;
        }
        width_ = width;
        height_ = height;
    }
    return next();
}

TArea TOwnSurface::clipped(const SDL_Rect& rect) const
{
    // With 100x50 storage, a rectangle at x -10 with width 30 becomes columns 0 to 20. One at y 60
    // with height 10 gives rows 60 to 50, which is empty.
    const TArea area{{std::max(0, rect.y), std::min(height_, rect.y + rect.h)},
                     std::max(0, rect.x),
                     std::min(width_, rect.x + rect.w)};
    if (area.rows.first >= area.rows.end || area.left >= area.right)
        return {};
    return area;
}
