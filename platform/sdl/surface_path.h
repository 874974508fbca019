// platform/sdl/surface_path.h
// The frame drawn on the CPU into a window surface, letterboxed and scaled there, only what
// changed (surface_presenter.h). A synchronised present waits for the display's refresh where
// the surface's server tells it (retrace_pacer.h); elsewhere the game's timer alone paces the
// frames. Each kind of surface says where the surface is, how it goes out, and whose refresh.
#pragma once

#include <platform/present/retrace_pacer.h>
#include <platform/sdl/present_path.h>
#include <platform/sdl/surface_presenter.h>

#include <vector>

struct SDL_Rect;
struct SDL_Surface;

class TSurfacePath : public TPresentPath
{
public:
    void present(const std::vector<TArea>& changed, bool whole, bool synchronised) final;

protected:
    // retrace, where not null, tells the refresh and must outlive the path. Throws
    // TStartupError when SDL cannot wrap the frame's pixels.
    TSurfacePath(const TCanvas& frame, TRetracePacer::TRetrace* retrace)
        : presenter_(frame), pacer_(retrace, TFrameTimer::monotonicClock())
    {
    }

    // The surface to draw the next picture into, holding the last one while it is the same
    // object; null when the window has none just now (while it is made anew).
    virtual SDL_Surface* surface() = 0;
    // Sends count rectangles of screen, drawn since surface(); with rects null all of it.
    virtual void send(const SDL_Surface& screen, const SDL_Rect* rects, int count) = 0;

private:
    TSurfacePresenter presenter_;
    TRetracePacer pacer_;
    int framesWithoutSurface_ = 0;  // presents in a row the window had no surface for
};
