/*
 * Asks SDL about the window's system objects and keeps the answer only when the window belongs to
 * the requested subsystem.
 */
#include <platform/sdl/window_info.h>

std::optional<SDL_SysWMinfo> windowInfo(SDL_Window* window, SDL_SYSWM_TYPE subsystem)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != subsystem)
        return std::nullopt;
    return info;
}
