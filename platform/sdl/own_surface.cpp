#include <platform/sdl/own_surface.h>

#include <SDL.h>

SDL_Surface* TOwnSurface::surface()
{
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width <= 0 || height <= 0)
        return nullptr;
    if (width != width_ || height != height_)
    {
        drop();
        if (!make(width, height))
        {
            drop();
            return nullptr;
        }
    }
    return next();
}
