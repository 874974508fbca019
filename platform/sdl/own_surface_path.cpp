/*
 * Opens a surface of the game's own, trying Wayland's first and then the deep-colour X one. It
 * hands the surface to TSurfacePath along with whichever refresh can be had.
 */
#include <platform/sdl/own_surface_path.h>

#include <platform/sdl/deep_colour_surface.h>
#include <platform/sdl/wayland_surface.h>

#include <SDL.h>

std::unique_ptr<TOwnSurfacePath> TOwnSurfacePath::open(SDL_Window* window, const TCanvas& frame,
                                                       std::string& why)
{
    std::unique_ptr<TOwnSurface> own = TWaylandSurface::open(window);
    if (!own)
        own = TDeepColourSurface::open(window);
    if (!own)
    {
        why = "no surface of our own (neither Wayland's shared memory nor a deep-colour X "
              "screen's MIT-SHM)";
        return nullptr;
    }
    // Without a refresh to wait for (an X server without Present), the timer's pace.
    std::unique_ptr<TX11Present> x11 =
        own->retrace() != nullptr ? nullptr : TX11Present::open(window);
    return std::unique_ptr<TOwnSurfacePath>(
        new TOwnSurfacePath(std::move(own), std::move(x11), frame));
}

SDL_Surface* TOwnSurfacePath::surface()
{
    return own_->surface();
}

void TOwnSurfacePath::send(const SDL_Surface& screen, const SDL_Rect* rects, int count)
{
    // A null rectangle list means all of the screen: one rectangle of the screen's own size.
    const SDL_Rect all = {0, 0, screen.w, screen.h};
    own_->present(rects != nullptr ? rects : &all, rects != nullptr ? count : 1);
}
