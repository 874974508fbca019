// platform/sdl/own_surface_path.h
// The frame into a window surface of our own (own_surface.h), where SDL 2.26 has none to give:
// on Wayland, at the compositor's repaints, and on a deep-colour X screen, at the server's
// refresh where it has the Present extension.
#pragma once

#include <platform/sdl/own_surface.h>
#include <platform/sdl/surface_path.h>
#include <platform/sdl/x11_present.h>

#include <memory>
#include <string>

struct SDL_Window;

class TOwnSurfacePath : public TSurfacePath
{
public:
    // Null, with the reason in why, unless window is a Wayland window whose compositor shares
    // memory with the game, or an X11 window on a deep-colour screen with MIT-SHM.
    static std::unique_ptr<TOwnSurfacePath> open(SDL_Window* window, const TCanvas& frame,
                                                 std::string& why);

private:
    TOwnSurfacePath(std::unique_ptr<TOwnSurface> own, std::unique_ptr<TX11Present> x11,
                    const TCanvas& frame)
        : TSurfacePath(frame, own->retrace() != nullptr ? own->retrace() : x11.get()),
          own_(std::move(own)),
          x11_(std::move(x11))
    {
    }
    SDL_Surface* surface() override;
    void send(const SDL_Surface& screen, const SDL_Rect* rects, int count) override;

    std::unique_ptr<TOwnSurface> own_;
    std::unique_ptr<TX11Present> x11_;  // the refresh of a surface that tells none itself
};
