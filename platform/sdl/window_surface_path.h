// platform/sdl/window_surface_path.h
// The frame into SDL's own window surface: on X11 an image in memory shared with the server,
// at the server's refresh where it has the Present extension.
#pragma once

#include <platform/sdl/surface_path.h>
#include <platform/sdl/x11_present.h>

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
    // As open(), each picture put after the vertical blank that follows the last one (X11's
    // Present); null, with the reason in why, also where the X server has no Present.
    static std::unique_ptr<TWindowSurfacePath>
    openAtRetrace(SDL_Window* window, const TCanvas& frame, std::string& why);

private:
    // retrace null: the timer's pace.
    static std::unique_ptr<TWindowSurfacePath> openPaced(SDL_Window* window, const TCanvas& frame,
                                                         std::unique_ptr<TX11Present> retrace,
                                                         std::string& why);
    TWindowSurfacePath(SDL_Window* window, const TCanvas& frame,
                       std::unique_ptr<TX11Present> retrace)
        : TSurfacePath(frame, retrace.get()), window_(window), retrace_(std::move(retrace))
    {
    }
    SDL_Surface* surface() override;
    void send(const SDL_Surface& screen, const SDL_Rect* rects, int count) override;

    SDL_Window* window_;
    std::unique_ptr<TX11Present> retrace_;  // null: the timer's pace
};
