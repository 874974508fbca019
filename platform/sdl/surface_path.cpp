#include <platform/sdl/surface_path.h>

#include <platform/sdl/lost_display.h>

#include <SDL.h>

#include <string>

namespace
{

// Two seconds of frames.
constexpr int framesWithoutSurfaceAllowed = 125;

}  // namespace

void TSurfacePath::present(const std::vector<TArea>& changed, bool whole, bool synchronised)
{
    SDL_Surface* screen = surface();
    if (screen == nullptr)
    {
        // None while the window is being remade, and the next frame gets one; one that never
        // comes back would leave the game running on unseen.
        if (++framesWithoutSurface_ > framesWithoutSurfaceAllowed)
            throw TDisplayLost(std::string("the window has no picture to draw in (SDL: ") +
                               SDL_GetError() + ")");
        return;
    }
    // The frames left out changed what the surface shows.
    whole = whole || framesWithoutSurface_ > 0;
    framesWithoutSurface_ = 0;
    using TSend = TSurfacePresenter::TSend;
    const TSend sent = presenter_.draw(*screen, changed, whole);
    // A still frame the presenter leaves out goes nowhere: nothing to wait for, so a still
    // title costs what it did. A present of no rows, while the picture moves, keeps the pace.
    pacer_.beforePresent(sent != TSend::nothing, synchronised);
    switch (sent)
    {
    case TSend::wholeSurface: send(*screen, nullptr, 0); break;
    case TSend::changedAreas:
        send(*screen, presenter_.rects().data(), int(presenter_.rects().size()));
        break;
    case TSend::nothing: break;
    }
}
