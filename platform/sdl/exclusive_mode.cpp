// platform/sdl/exclusive_mode.cpp
#include <platform/sdl/exclusive_mode.h>

namespace
{

// Depth counts storage bits, so a 4-byte format such as RGB888 passes as 32; rate 0 accepts any
// refresh.
bool modeFits(const SDL_DisplayMode& mode, int width, int height, int depth, int rate)
{
    return mode.w == width && mode.h == height &&
           int(SDL_BYTESPERPIXEL(mode.format)) * 8 == depth &&
           (rate == 0 || mode.refresh_rate == rate);
}

std::optional<SDL_DisplayMode> firstFittingMode(int width, int height, int depth, int rate)
{
    const int modeCount = SDL_GetNumDisplayModes(0);
    // Passes in order: asked depth at asked rate, then at any rate, then 32 bits the same two
    // ways.
    for (const int bits : {depth, 32})
    {
        for (const int hz : {rate, 0})
        {
            for (int i = 0; i < modeCount; ++i)
            {
                SDL_DisplayMode mode;
                // A mode SDL fails to report is skipped, not the end of the search.
                if (SDL_GetDisplayMode(0, i, &mode) == 0 && modeFits(mode, width, height, bits, hz))
                    return mode;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<SDL_DisplayMode> findExclusiveMode(int width, int height, int depth, int rate)
{
    std::optional<SDL_DisplayMode> mode =
        depth != 0 ? firstFittingMode(width, height, depth, rate) : std::nullopt;
    SDL_DisplayMode desktop;
    // A failed desktop query keeps the found mode.
    if (mode && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == mode->w &&
        desktop.h == mode->h)
        mode.reset();
    return mode;
}

bool showsMode(SDL_Window* window, const SDL_DisplayMode& mode)
{
    SDL_DisplayMode current;
    // Size alone decides; a failed query counts as not shown.
    return SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &current) == 0 &&
           current.w == mode.w && current.h == mode.h;
}
