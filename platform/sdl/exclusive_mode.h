// platform/sdl/exclusive_mode.h
// The screen mode a full-screen picture is shown in when the screen has one of its size.
#pragma once

#include <SDL.h>

#include <optional>

// The first of SDL's modes on the first display that is width x height at depth bits and rate
// Hz; at depth bits and any rate (SDL lists the highest first); the same two at 32 bits. None
// for depth 0, and none where the desktop's own mode is that size already: it needs no
// switch. Depth counts storage bits: X11 reports its 32-bit modes as 24 bits of colour
// (SDL_PIXELFORMAT_RGB888), which are exactly what a 32-bit mode asks for.
std::optional<SDL_DisplayMode> findExclusiveMode(int width, int height, int depth, int rate);

// Whether the window's display is in mode's size now: false for a mode the system listed but
// then refused to set.
bool showsMode(SDL_Window* window, const SDL_DisplayMode& mode);
