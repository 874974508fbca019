// platform/sdl/display.h
// The full-screen window, the way a finished frame reaches it, and Alt+Enter's window.
#pragma once

#include <platform/area.h>
#include <platform/canvas.h>
#include <platform/present/retrace_pacer.h>
#include <platform/present/screen_rect.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;
class TOwnSurface;
class TSurfacePresenter;
class TX11Present;
class TX11Screen;

class TDisplay
{
public:
    // Full screen showing frame, whose size is the picture's: in the exclusive mode of that
    // size at depth bits and rate Hz, else at any rate, else at 32 bits; failing those (or
    // with depth 0) in the desktop's own mode, the picture scaled to fit with its aspect
    // kept and black bars beside it. SDL's video must be running (TVideoSubsystem). Throws
    // TStartupError when the window cannot be made or no way of presenting gives a picture.
    // frame must outlive the display and keep its pixels: assigning to it moves them, so a
    // display showing a canvas about to be replaced is closed first.
    TDisplay(TCanvas& frame, int depth, int rate);
    ~TDisplay();
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // synchronised waits for the vertical retrace where the present path has one. Sends only
    // the areas that changed since the last present, unless the window lost its picture.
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

private:
    void openRenderer();
    void startPresenting(bool gpu);
    // The window surface and its update (rects null: all of it), SDL's or our own.
    SDL_Surface* windowSurface();
    void updateWindowSurface(const SDL_Surface& screen, const SDL_Rect* rects, int count);
    void presentThroughRenderer(bool synchronised);
    void presentThroughSurface(bool synchronised);
    void showCursorForState();
    void coverScreen();

    TCanvas& frame_;  // read, and asked for the areas that changed
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // null on the window-surface path
    SDL_Texture* texture_ = nullptr;    // the frame on the renderer path
    std::unique_ptr<TX11Screen> x11_;
    // The window surface where SDL has none: on Wayland, on a deep-colour X screen.
    std::unique_ptr<TOwnSurface> ownSurface_;
    bool vsync_ = true;

    // Full screen is SDL's (with a window manager, or an exclusive mode) or, on a bare X
    // server where nobody would answer SDL's request, a window we keep covering the screen.
    std::uint32_t fullScreenFlags_ = 0;   // SDL_WINDOW_FULLSCREEN(_DESKTOP), or 0 for ours
    TScreenRect screen_;                  // the screen as last known, for our own full screen
    int rootWidth_ = 0, rootHeight_ = 0;  // X11's screen, all monitors
    bool fullScreen_ = true;
    bool cursorHidden_ = false;
    std::optional<TScreenRect> windowed_;  // the window as the player left it, once there was one

    // The frame onto the window surface, where there is no renderer, at the refresh's pace
    // where the window's server tells it: X11's Present, the Wayland surface's own callbacks.
    std::unique_ptr<TSurfacePresenter> surface_;
    std::unique_ptr<TX11Present> x11Present_;
    std::optional<TRetracePacer> pacer_;
    bool pictureLost_ = true;              // the screen shows something else than the last present
    int framesWithoutSurface_ = 0;         // presents in a row the window had no surface for
    const std::vector<TArea> wholeFrame_;  // the renderer's whole picture
};
