// platform/sdl/own_surface.h
// A window surface the game keeps itself, where SDL 2.26 has none to give: on Wayland, and on
// a deep-colour X screen. The present path draws into it as into SDL's.
#pragma once

#include <platform/area.h>
#include <platform/present/retrace_pacer.h>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

class TOwnSurface
{
public:
    explicit TOwnSurface(SDL_Window* window) : window_(window) {}
    virtual ~TOwnSurface() = default;

    // What to draw the next picture into: the window's size in SDL_PIXELFORMAT_RGB888,
    // holding the picture last presented. The same object while the window keeps its size, a
    // new one (of undefined contents) after it changed; null when none can be had.
    SDL_Surface* surface();
    // Shows what was drawn since surface(): count rectangles of it changed, none for nothing.
    virtual void present(const SDL_Rect* rects, int count) = 0;
    // The display's refresh, where the surface's own server tells it; null where the caller
    // must find it elsewhere (X11's Present) or go without.
    virtual TRetracePacer::TRetrace* retrace() { return nullptr; }

protected:
    // The storage for a window of width x height; false when it cannot be had. drop() undoes
    // what make() did, or a part of it. width_ and height_ are the storage's once make() has
    // succeeded, 0 until then.
    virtual bool make(int width, int height) = 0;
    virtual void drop() = 0;
    // The surface to draw into once the storage fits the window.
    virtual SDL_Surface* next() = 0;
    // A rectangle present() was given, clipped to the storage; empty when it lies outside.
    TArea clipped(const SDL_Rect& rect) const;

    SDL_Window* window_;
    int width_ = 0, height_ = 0;
};
