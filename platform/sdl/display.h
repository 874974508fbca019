// platform/sdl/display.h
// The full-screen window, the way a finished frame reaches it, and Alt+Enter's window.
#pragma once

#include <platform/canvas.h>
#include <platform/present/screen_rect.h>
#include <platform/sdl/present_choice.h>
#include <platform/storage/display_place.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;
class TPresentPath;
class TX11Screen;

class TDisplay
{
public:
    // Full screen showing frame, whose size is the picture's: in the exclusive mode of that
    // size at depth bits and rate Hz, else at any rate, else at 32 bits; failing those (or
    // with depth 0) in the desktop's own mode, the picture scaled to fit with its aspect
    // kept and black bars beside it. SDL's video must be running (TVideoSubsystem). The way
    // frames reach the window is chosen once (present_choice.h), or by hand with
    // QUORVELDAN_PRESENT=gpu|surface|present|own. Throws TStartupError when the window cannot
    // be made or no way of presenting (or not the one chosen by hand) gives a picture.
    // frame must outlive the display and keep its pixels: assigning to it moves them, so a
    // display showing a canvas about to be replaced is closed first. Started with
    // start.fullScreen false it opens in its window instead; start.window, fitted to the
    // desktop, is that window and the one Alt+Enter brings back.
    TDisplay(TCanvas& frame, int depth, int rate, const TDisplayPlace& start = {});
    ~TDisplay();
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // synchronised waits for the vertical retrace where the present path has one. Sends only
    // the areas that changed since the last present, unless the window lost its picture.
    // Throws TDisplayLost (lost_display.h) when the window has had nothing to draw in for two
    // seconds.
    void present(bool synchronised);
    // The pointer stays hidden over the full screen; a window shows it.
    void hideCursor();
    // Full screen to a resizable window, the picture letterboxed in it, and back. The window
    // is 800 x 600 at the screen's centre the first time, then where and as large as the
    // player left it; never smaller than 320 x 240.
    void toggleFullScreen();
    // Window events (exposed, resized, shown) and the X screen's size changes, an exclusive
    // mode's included.
    void handleEvent(const SDL_Event& event);
    // Full screen or not, and the window: as it is now, or as the player last left it.
    TDisplayPlace place() const;
    // Why the connection to the display broke, where SDL tells of it only as SDL_QUIT (the
    // Wayland compositor gone); empty while it holds.
    std::string brokenConnection() const;

private:
    // SDL_DestroyWindow, told first of a window another program destroyed.
    struct TWindowCloser
    {
        void operator()(SDL_Window* window) const;
    };
    using TWindowPtr = std::unique_ptr<SDL_Window, TWindowCloser>;

    TWindowPtr makeWindow(std::uint32_t flags) const;
    void startPresenting(const TPresentFacts& facts, std::uint32_t windowFlags);
    void showCursorForState();
    TScreenRect windowFrame() const;
    void coverScreen();

    TCanvas& frame_;  // read, and asked for the areas that changed
    // Made covering the screen: the whole desktop, or the corner an exclusive mode shrinks it to.
    TScreenRect made_;
    TWindowPtr window_;
    std::unique_ptr<TX11Screen> x11_;
    std::unique_ptr<TPresentPath> path_;

    // Full screen is SDL's (with a window manager, or an exclusive mode) or, on a bare X
    // server where nobody would answer SDL's request, a window we keep covering the screen.
    std::uint32_t fullScreenFlags_ = 0;   // SDL_WINDOW_FULLSCREEN(_DESKTOP), or 0 for ours
    TScreenRect screen_;                  // the screen as last known, for our own full screen
    int rootWidth_ = 0, rootHeight_ = 0;  // X11's screen, all monitors
    bool fullScreen_ = true;
    bool cursorHidden_ = false;
    std::optional<TScreenRect> windowed_;  // the window as the player left it, once there was one
    bool pictureLost_ = true;              // the screen shows something else than the last present
};
