#include <platform/sdl/window_surface_path.h>

#include <platform/sdl/driver_name.h>

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

// The first present writes the whole surface, fresh shared memory that faults in a page at
// a time, slowly on a virtual machine. Faulted in by one call it takes a fraction of that;
// the pixels are not touched. Without the call (before Linux 5.14) the present just faults
// them in itself.
void faultIn(const SDL_Surface& screen)
{
    const auto start = reinterpret_cast<std::uintptr_t>(screen.pixels);
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = start / page * page;
    madvise(reinterpret_cast<void*>(first),
            start + std::size_t(screen.pitch) * std::size_t(screen.h) - first, MADV_POPULATE_WRITE);
}

}  // namespace

std::unique_ptr<TWindowSurfacePath> TWindowSurfacePath::open(SDL_Window* window,
                                                             const TCanvas& frame, std::string& why)
{
    return openPaced(window, frame, nullptr, why);
}

std::unique_ptr<TWindowSurfacePath>
TWindowSurfacePath::openAtRetrace(SDL_Window* window, const TCanvas& frame, std::string& why)
{
    std::unique_ptr<TX11Present> retrace = TX11Present::open(window);
    if (!retrace)
    {
        why = "no X Present extension to show the window surface at the retrace";
        return nullptr;
    }
    return openPaced(window, frame, std::move(retrace), why);
}

std::unique_ptr<TWindowSurfacePath>
TWindowSurfacePath::openPaced(SDL_Window* window, const TCanvas& frame,
                              std::unique_ptr<TX11Present> retrace, std::string& why)
{
    // On X11 through shared memory: SDL's default, a texture, goes through OpenGL, which
    // without a GPU is the software rasteriser's work on the CPU.
    if (isDriver(SDL_GetCurrentVideoDriver(), "x11"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr)
    {
        why = std::string("no window surface (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    faultIn(*screen);
    return std::unique_ptr<TWindowSurfacePath>(
        new TWindowSurfacePath(window, frame, std::move(retrace)));
}

SDL_Surface* TWindowSurfacePath::surface()
{
    return SDL_GetWindowSurface(window_);
}

void TWindowSurfacePath::send(const SDL_Surface&, const SDL_Rect* rects, int count)
{
    if (rects != nullptr)
        SDL_UpdateWindowSurfaceRects(window_, rects, count);
    else
        SDL_UpdateWindowSurface(window_);
}
