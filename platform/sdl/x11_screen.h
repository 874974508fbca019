// platform/sdl/x11_screen.h
// What the X server can tell about the game's window that SDL 2.26 does not: whether a
// window manager runs, and the screen's size when xrandr or a monitor changes it (SDL keeps
// the size it read at start-up); and what the game's window needs of X that SDL does not
// do. Off X11 (Wayland) every answer is the neutral one and every action none.
#pragma once

#include <platform/present/screen_rect.h>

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
    // A TrueColor visual of 8-bit channels, as SDL_HINT_VIDEO_X11_WINDOW_VISUALID takes it;
    // 0 when the screen has none.
    unsigned long eightBitVisual() const;
    // Whether the server has the Present extension, which shows a picture at the retrace.
    bool hasPresent() const;
    // Moves and sizes window to area itself, where SDL would not (its full screen in an
    // exclusive mode).
    void fitWindow(SDL_Window* window, const TScreenRect& area) const;

private:
    void* display_ = nullptr;  // the X Display SDL talks over; null off X11
    unsigned long root_ = 0;
};

// window was destroyed by another client: SDL_DestroyWindow, which would wait for ever for the
// window's UnmapNotify, finds one waiting in the queue. Nothing off X11.
void windowGone(SDL_Window* window);
