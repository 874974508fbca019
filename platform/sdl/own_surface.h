// platform/sdl/own_surface.h
// A window surface the game keeps itself, where SDL 2.26 has none to give: on Wayland, and on
// a deep-colour X screen. The present path draws into it as into SDL's.
#pragma once

struct SDL_Rect;
struct SDL_Surface;

class TOwnSurface
{
public:
    virtual ~TOwnSurface() = default;

    // What to draw the next picture into: the window's size in SDL_PIXELFORMAT_RGB888,
    // holding the picture last presented. The same object while the window keeps its size, a
    // new one (of undefined contents) after it changed; null when none can be had.
    virtual SDL_Surface* surface() = 0;
    // Shows what was drawn since surface(): count rectangles of it changed, none for nothing.
    virtual void present(const SDL_Rect* rects, int count) = 0;
};
