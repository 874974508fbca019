// platform/sdl/surface_presenter.h
// The frame onto a window surface, for the present path without a GPU: letterboxed and scaled
// to the surface, only the areas that changed, and what of the surface to send out.
#pragma once

#include <platform/area.h>
#include <platform/canvas.h>
#include <platform/present/scaler.h>
#include <platform/present/screen_rect.h>

#include <SDL.h>

#include <memory>
#include <vector>

class TSurfacePresenter
{
public:
    // What of the surface goes out to the screen after a draw.
    enum class TSend
    {
        nothing,       // a still frame the throttle leaves out
        changedAreas,  // rects(), which may be none: a present of no rows
        wholeSurface,  // all of it, the bars too
    };

    // frame must outlive the presenter and keep its pixels (the blits read them in place).
    // Throws TStartupError when SDL cannot wrap them.
    explicit TSurfacePresenter(const TCanvas& frame);
    ~TSurfacePresenter();
    TSurfacePresenter(const TSurfacePresenter&) = delete;
    TSurfacePresenter& operator=(const TSurfacePresenter&) = delete;

    // Writes the frame's areas changed onto screen, or all of it, the black bars beside the
    // picture included, when whole is set or screen is not the surface drawn on last (another
    // one, or the same at another size: SDL makes one anew with undefined contents). What was
    // written goes out in rects(): as whole rows of the surface where an area spans the
    // picture. Frames that change nothing still go out, as no rows, while the picture moves;
    // once thirty in a row changed nothing, only every thirtieth goes out.
    TSend draw(SDL_Surface& screen, const std::vector<TArea>& changed, bool whole);
    // The surface's rectangles written by the last draw that sent changedAreas.
    const std::vector<SDL_Rect>& rects() const { return rects_; }

private:
    void startSurface(SDL_Surface& screen);
    void writeAreas(SDL_Surface& screen, const std::vector<TArea>& changed);
    // The rectangle that sends target area of the picture, to rects_.
    void addRect(const SDL_Surface& screen, const TArea& area);

    const TCanvas& frame_;
    SDL_Surface* frameSurface_ = nullptr;  // the frame's own pixels, as a blit source
    const std::vector<TArea> wholeFrame_;

    // The surface as last drawn on, and where the picture is on it.
    const SDL_Surface* shown_ = nullptr;
    int shownWidth_ = 0, shownHeight_ = 0;
    TScreenRect picture_;
    std::unique_ptr<TScaler> scaler_;  // set when the surface is scaled in our format
    int stillFrames_ = 0;              // frames in a row that changed nothing
    std::vector<SDL_Rect> rects_;
};
