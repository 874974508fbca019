// platform/sdl/x11_screen.h
// What the X server can tell about the game's window that SDL 2.26 does not: whether a
// window manager runs, and the screen's size when xrandr or a monitor changes it (SDL keeps
// the size it read at start-up). Off X11 (Wayland) every answer is the neutral one.
#pragma once

#include <SDL.h>

class TX11Screen
{
public:
    // Starts listening for the root window's size, delivered as SDL_SYSWMEVENT.
    explicit TX11Screen(SDL_Window* window);

    // A compositor always manages its windows, so off X11 this is true.
    bool hasWindowManager() const;
    // True, with the new size, when event tells that the X screen changed its size.
    bool screenResized(const SDL_Event& event, int& width, int& height) const;

private:
    void* display_ = nullptr;  // the X Display SDL talks over; null off X11
    unsigned long root_ = 0;
};
