// platform/sdl/deep_colour_surface.h
// The window surface on a deep-colour X screen (30 bits, 10 to a channel), whose format SDL
// 2.26 cannot make one in. The picture is drawn in 8-bit channels as everywhere and widened
// to the screen's 10 as what changed goes out through shared memory: a window of 8-bit
// channels instead costs the X server far more, converting it as it composites it (Xvfb,
// pixman).
#pragma once

#include <platform/sdl/own_surface.h>

#include <array>
#include <cstdint>
#include <memory>

struct SDL_Window;

class TDeepColourSurface : public TOwnSurface
{
public:
    // Null unless window is an X11 window of a TrueColor (or DirectColor, as SDL prefers)
    // visual of three 10-bit channels, and the server shares memory with its clients (MIT-SHM).
    static std::unique_ptr<TDeepColourSurface> open(SDL_Window* window);
    ~TDeepColourSurface() override;
    TDeepColourSurface(const TDeepColourSurface&) = delete;
    TDeepColourSurface& operator=(const TDeepColourSurface&) = delete;

    void present(const SDL_Rect* rects, int count) override;

private:
    struct TXlib;  // what the surface holds of Xlib's, defined with the code that uses it

    TDeepColourSurface(SDL_Window* window, std::unique_ptr<TXlib> x);
    bool make(int width, int height) override;
    void drop() override;
    SDL_Surface* next() override;

    std::unique_ptr<TXlib> x_;
    // Each 8-bit channel value as its 10-bit field of a screen pixel.
    std::array<std::array<std::uint32_t, 256>, 3> widened_{};
    SDL_Surface* drawn_ = nullptr;
};
