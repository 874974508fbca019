// platform/sdl/window_info.h
// The system's own window behind an SDL window: the X11 or Wayland objects to speak to it by.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

// What SDL tells of window when it is one of subsystem's (SDL_SYSWM_X11, SDL_SYSWM_WAYLAND);
// nullopt for a window of another kind, or one SDL tells nothing of.
std::optional<SDL_SysWMinfo> windowInfo(SDL_Window* window, SDL_SYSWM_TYPE subsystem);
