// platform/sdl/surface_presenter.cpp
#include <platform/sdl/surface_presenter.h>

#include <platform/present/pixel_stream.h>
#include <platform/present/rgb565.h>
#include <platform/startup_error.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{

constexpr int bytesPerPixel = 4;  // a canvas pixel: 0x00RRGGBB
// A frame the same as the last still goes out while the picture moves (a sub-pixel step of the
// bar can repeat a frame), as a present of no rows: a round trip to the X server that keeps
// the rhythm it and a compositor see even. Once the picture has stood still for half a second
// (the title panel, a paused game), that round trip, paid for at every frame, is made only
// every half second: enough to meet the X error that tells of a window another
// program took away, which only a request is answered with.
constexpr int stillFramesPresented = 30;

// Area of frame to the picture at picture on a screen it fits unscaled, in the canvas's own
// format or in 16 bits (packed). Rows the picture's width across are streamed past the cache,
// as the scaler does: finishStreaming() before the surface goes out. A narrower area is copied
// with ordinary stores: a few lines here and there, which the X server then reads from the
// cache, for less of the game's CPU than streaming them past it.
void copyArea(const TCanvas& frame, const TArea& area, SDL_Surface& screen,
              const TScreenRect& picture)
{
    const bool packed = screen.format->format == SDL_PIXELFORMAT_RGB565;
    const bool across = area.left == 0 && area.right == frame.width();
    const std::uint32_t* pixels = frame.pixels();
    const int count = area.right - area.left;
    for (int y = area.rows.first; y < area.rows.end; ++y)
    {
        auto* row = static_cast<std::uint8_t*>(screen.pixels) +
                    std::ptrdiff_t(picture.y + y) * screen.pitch;
        const std::uint32_t* in = pixels + std::ptrdiff_t(y) * frame.width() + area.left;
        auto* out = reinterpret_cast<std::uint32_t*>(row) + picture.x + area.left;
        if (packed)
            packRgb565(in, count, reinterpret_cast<std::uint16_t*>(row) + picture.x + area.left);
        else if (across)
            streamPixels(in, count, out);
        else
            std::memcpy(out, in, std::size_t(count) * sizeof *in);
    }
}

}  // namespace

TSurfacePresenter::TSurfacePresenter(const TCanvas& frame)
    : frame_(frame), wholeFrame_{wholeArea(frame.width(), frame.height())}
{
    // SDL only reads a blit's source, so the const frame can back the surface directly.
    frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(frame.pixels()), frame.width(), frame.height(),
        bytesPerPixel * 8, frame.width() * bytesPerPixel, SDL_PIXELFORMAT_RGB888);
    if (frameSurface_ == nullptr)
        throw TStartupError(std::string("cannot wrap the frame for the display (SDL: ") +
                            SDL_GetError() + ")");
}

TSurfacePresenter::~TSurfacePresenter()
{
    SDL_FreeSurface(frameSurface_);
}

// A surface SDL made anew (first, or after the window was resized or remade) starts with
// undefined contents: the bars are filled once, the picture sent whole.
void TSurfacePresenter::startSurface(SDL_Surface& screen)
{
    shown_ = &screen;
    shownWidth_ = screen.w;
    shownHeight_ = screen.h;
    picture_ = letterbox(screen.w, screen.h, frame_.width(), frame_.height());
    const int right = picture_.x + picture_.w;
    const int bottom = picture_.y + picture_.h;
    // Empty on the sides the picture touches.
    const SDL_Rect bars[] = {
        {0, 0, picture_.x, screen.h},
        {right, 0, screen.w - right, screen.h},
        {0, 0, screen.w, picture_.y},
        {0, bottom, screen.w, screen.h - bottom},
    };
    SDL_FillRects(&screen, bars, 4, SDL_MapRGB(screen.format, 0, 0, 0));
    const bool scaled = picture_.w != frame_.width() || picture_.h != frame_.height();
    // The usual desktop: the canvas's own format, scaled by our own scaler. Any other format
    // goes through SDL_BlitScaled, which converts as it scales.
    if (scaled && screen.format->format == SDL_PIXELFORMAT_RGB888)
        scaler_ = makeScaler(frame_.width(), frame_.height(), picture_.w, picture_.h);
    else
        scaler_.reset();
}

TSurfacePresenter::TSend TSurfacePresenter::draw(SDL_Surface& screen,
                                                 const std::vector<TArea>& changed, bool whole)
{
    const bool fresh = &screen != shown_ || screen.w != shownWidth_ || screen.h != shownHeight_;
    if (fresh)
        startSurface(screen);
    whole = whole || fresh;
    writeAreas(screen, whole ? wholeFrame_ : changed);
    // Still frames count 1 .. 2N and then from N + 1 again: the first N go out, then every Nth.
    if (whole || !rects_.empty())
        stillFrames_ = 0;
    else if (++stillFrames_ > 2 * stillFramesPresented)
        stillFrames_ = stillFramesPresented + 1;
    if (whole)
        return TSend::wholeSurface;
    if (stillFrames_ <= stillFramesPresented || stillFrames_ == 2 * stillFramesPresented)
        return TSend::changedAreas;
    return TSend::nothing;
}

// What was written goes in rects_: an area the picture's width across as whole rows, bars
// included, which X copies straight from the shared memory, where it takes a narrower
// rectangle through a scratch pixmap (Xvfb took about half as much CPU again for the
// 1440-pixel rows alone as for the 1920-pixel ones); a narrower area as itself.
void TSurfacePresenter::addRect(const SDL_Surface& screen, const TArea& area)
{
    const int first = picture_.y + area.rows.first, rows = area.rows.end - area.rows.first;
    if (area.left == 0 && area.right == picture_.w)
        rects_.push_back({0, first, screen.w, rows});
    else
        rects_.push_back({picture_.x + area.left, first, area.right - area.left, rows});
}

void TSurfacePresenter::writeAreas(SDL_Surface& screen, const std::vector<TArea>& changed)
{
    const bool scaled = picture_.w != frame_.width() || picture_.h != frame_.height();
    rects_.clear();
    if (scaler_)
    {
        auto* origin = static_cast<std::uint8_t*>(screen.pixels) + picture_.y * screen.pitch +
                       std::ptrdiff_t(picture_.x) * bytesPerPixel;
        // Whole target rows above this are written: scaling down, areas in the same rows or
        // side by side can share target rows, and a scaler that writes whole rows writes them
        // once. The areas come in order of their first rows.
        int done = 0;
        for (const TArea& area : changed)
        {
            TArea target = scaler_->targetArea(area);
            if (target.left == 0 && target.right == picture_.w)
            {
                target.rows.first = std::max(target.rows.first, done);
                done = std::max(done, target.rows.end);
            }
            if (target.rows.first >= target.rows.end || target.left >= target.right)
                continue;  // pixels a smaller screen does not show
            scaler_->scaleArea(frame_.pixels(), reinterpret_cast<std::uint32_t*>(origin),
                               screen.pitch, target);
            addRect(screen, target);
        }
    }
    else if (!scaled)
    {
        // The areas are copied or packed here: SDL's converting blit was most of the game's
        // CPU in the 16-bit exclusive mode, and its plain copy costs more than a memcpy, which
        // our copy of whole rows, streamed, undercuts in turn (present_bench, the surface out
        // of the cache).
        const bool ours = screen.format->format == SDL_PIXELFORMAT_RGB565 ||
                          screen.format->format == SDL_PIXELFORMAT_RGB888;
        for (const TArea& area : changed)
        {
            if (ours)
                copyArea(frame_, area, screen, picture_);
            else
            {
                SDL_Rect source = {area.left, area.rows.first, area.right - area.left,
                                   area.rows.end - area.rows.first};
                SDL_Rect target = {picture_.x + area.left, picture_.y + area.rows.first, 0, 0};
                SDL_BlitSurface(frameSurface_, &source, &screen, &target);
            }
            addRect(screen, area);
        }
        finishStreaming();
    }
    else
    {
        // SDL's scaler samples by its own rule, which holds only for the whole picture.
        SDL_Rect target = {picture_.x, picture_.y, picture_.w, picture_.h};
        SDL_BlitScaled(frameSurface_, nullptr, &screen, &target);
        rects_.push_back({0, picture_.y, screen.w, picture_.h});
    }
}
