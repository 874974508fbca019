// platform/sdl/window_surface_path.h
// The frame into SDL's own window surface: on X11 an image in memory shared with the server.
#pragma once

#include <platform/sdl/surface_path.h>

#include <memory>
#include <string>

struct SDL_Window;

class TWindowSurfacePath : public TSurfacePath
{
public:
    // Null, with SDL's reason in why, when SDL has no surface for window: a pixel format it
    // cannot write (a deep-colour X screen), or no OpenGL for the texture SDL backs one with
    // where its driver has none of its own (Wayland).
    static std::unique_ptr<TWindowSurfacePath> open(SDL_Window* window, const TCanvas& frame,
                                                    std::string& why);

private:
    TWindowSurfacePath(SDL_Window* window, const TCanvas& frame)
        : TSurfacePath(frame), window_(window)
    {
    }
    SDL_Surface* surface() override;
    void send(const SDL_Surface& screen, const SDL_Rect* rects, int count) override;

    SDL_Window* window_;
};
