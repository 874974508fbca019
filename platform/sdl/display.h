// platform/sdl/display.h
// The full-screen window and the way a finished frame reaches it.
#pragma once

#include <platform/canvas.h>

#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

class TDisplay
{
public:
    // Full screen showing frame, whose size is the picture's: in the exclusive mode of that
    // size at depth bits and rate Hz, else at any rate, else at 32 bits; failing those (or
    // with depth 0) in the desktop's own mode, the picture scaled to fit with its aspect
    // kept and black bars beside it. Throws TStartupError when there is no display.
    // frame must outlive the display and keep its pixels: assigning to it moves them, so a
    // display showing a canvas about to be replaced is closed first.
    TDisplay(const TCanvas& frame, int depth, int rate);
    ~TDisplay();
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // synchronised waits for the vertical retrace where the present path has one.
    void present(bool synchronised);

private:
    // SDL's video subsystem, refusing the drivers that show nothing.
    struct TVideo
    {
        TVideo();
        ~TVideo();
    };

    void openRenderer();
    void presentThroughRenderer(bool synchronised);
    void presentThroughSurface();

    TVideo video_;
    const TCanvas& frame_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;   // null on the window-surface path
    SDL_Texture* texture_ = nullptr;     // the frame on the renderer path
    SDL_Surface* frameSurface_ = nullptr; // the frame's own pixels, as a blit source
    std::vector<int> columns_;           // scratch of the letterbox scaler
    bool vsync_ = true;
};
