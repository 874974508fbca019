// platform/sdl/display.cpp
#include <platform/sdl/display.h>

#include <platform/sdl/deep_colour_surface.h>
#include <platform/sdl/exclusive_mode.h>
#include <platform/sdl/gpu_nodes.h>
#include <platform/sdl/gpu_probe.h>
#include <platform/sdl/lost_display.h>
#include <platform/sdl/surface_presenter.h>
#include <platform/sdl/texture_areas.h>
#include <platform/sdl/wayland_surface.h>
#include <platform/sdl/x11_present.h>
#include <platform/sdl/x11_screen.h>

#include <platform/png_file.h>
#include <platform/services.h>

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

constexpr const char* windowTitle = "QUORVELDAN";
constexpr int windowedWidth = 800;  // Alt+Enter's window, before the player resizes it
constexpr int windowedHeight = 600;
constexpr int minimumWidth = 320;  // the smallest window in which the texts still read
constexpr int minimumHeight = 240;
constexpr const char* iconPath = "data/icon.png";  // 64 x 64, for the task bar and Alt+Tab
constexpr int bytesPerPixel = 4;                   // an icon pixel: 0xAARRGGBB
// Two seconds of frames.
constexpr int framesWithoutSurfaceAllowed = 125;

std::string sdlReason()
{
    return std::string("(SDL: ") + SDL_GetError() + ")";
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && SDL_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Without the file, or with a damaged one, the window just has no icon.
void setIcon(SDL_Window* window)
{
    std::string why;
    const TImagePtr icon = loadImage(iconPath, why);
    if (!icon)
        return;
    // SDL copies the icon and never writes to its source.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon->pixels.data()), icon->width, icon->height,
        bytesPerPixel * 8, icon->width * bytesPerPixel, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

TDisplay::TDisplay(TCanvas& frame, int depth, int rate)
    : frame_(frame), wholeFrame_{{{0, frame.height()}, 0, frame.width()}}
{
    const int width = frame.width();
    const int height = frame.height();
    const std::optional<SDL_DisplayMode> mode = findExclusiveMode(width, height, depth, rate);
    // How frames reach the screen. With a graphics processor: SDL's accelerated renderer,
    // which scales on the GPU and presents at the retrace. Without one, OpenGL is Mesa's
    // software rasteriser, and every SDL path through it (the renderer, and the texture SDL
    // backs a window surface with by default) costs some 3 ms of CPU a frame; the window
    // surface handed to X11 through shared memory costs a tenth of that but has no retrace
    // to wait for, so the game's 16 ms timer alone paces it. Where no device node can carry
    // a GPU, OpenGL is not even loaded to be asked. SDL 2's Wayland driver has no window
    // surface of its own: there the game makes its own (TWaylandSurface), and SDL's texture
    // stands in only if that fails.
    const bool gpu = mayHaveGpu(listDeviceNodes()) && hasHardwareOpenGl();
    if (sameName(SDL_GetCurrentVideoDriver(), "x11"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // Made covering the screen already (the whole desktop, or the corner an exclusive mode
    // shrinks the screen to), so that where full screen is ours it needs nothing more.
    SDL_Rect bounds = {0, 0, width, height};
    SDL_GetDisplayBounds(0, &bounds);
    screen_ = {bounds.x, bounds.y, bounds.w, bounds.h};
    // X11's root window spans every monitor.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
    {
        SDL_Rect monitor;
        if (SDL_GetDisplayBounds(i, &monitor) != 0)
            continue;
        rootWidth_ = std::max(rootWidth_, monitor.x + monitor.w);
        rootHeight_ = std::max(rootHeight_, monitor.y + monitor.h);
    }
    const int windowWidth = mode ? width : bounds.w;
    const int windowHeight = mode ? height : bounds.h;
    const std::uint32_t windowFlags = (gpu ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_HIDDEN;
    window_ =
        SDL_CreateWindow(windowTitle, bounds.x, bounds.y, windowWidth, windowHeight, windowFlags);
    if (window_ == nullptr)
        throw TStartupError("cannot open the full-screen window " + sdlReason());
    x11_ = std::make_unique<TX11Screen>(window_);
    // A deep-colour X screen (30 bits, 10 to a channel) has a format SDL 2.26 cannot make a
    // window surface in: the game keeps its own, or failing that (no MIT-SHM) takes a visual
    // of 8-bit channels, which such a screen also offers and SDL can use, at the cost of the
    // server converting it. The window is not yet shown, so making it again shows nothing.
    if (SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_UNKNOWN &&
        !(ownSurface_ = TDeepColourSurface::open(window_)))
    {
        if (const unsigned long visual = x11_->eightBitVisual(); visual != 0)
        {
            SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
            SDL_DestroyWindow(window_);
            window_ = SDL_CreateWindow(windowTitle, bounds.x, bounds.y, windowWidth, windowHeight,
                                       windowFlags);
            if (window_ == nullptr)
                throw TStartupError("cannot open the full-screen window " + sdlReason());
        }
    }
    SDL_SetWindowMinimumSize(window_, minimumWidth, minimumHeight);
    try
    {
        surface_ = std::make_unique<TSurfacePresenter>(frame);
    }
    catch (const TStartupError&)
    {
        SDL_DestroyWindow(window_);
        throw;
    }
    setIcon(window_);

    // Full screen is a window manager's service: on a bare X server SDL's request goes
    // unanswered (after SDL has waited 100 ms for an answer at every change), so there the
    // window covering the screen is the full screen. An exclusive mode is SDL's to set.
    if (mode)
    {
        fullScreenFlags_ = SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowDisplayMode(window_, &*mode);  // applied when the window is shown
    }
    else if (x11_->hasWindowManager())
        fullScreenFlags_ = SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fullScreenFlags_ != 0)
        SDL_SetWindowFullscreen(window_, fullScreenFlags_);
    SDL_ShowWindow(window_);
    // A mode the system listed but then refused to set: the desktop's mode, scaled.
    if (mode && !showsMode(window_, *mode))
    {
        fullScreenFlags_ = x11_->hasWindowManager() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        SDL_SetWindowFullscreen(window_, fullScreenFlags_);
        if (fullScreenFlags_ == 0)
            coverScreen();
    }
    startPresenting(gpu);
}

void TDisplay::startPresenting(bool gpu)
{
    if (gpu)
    {
        openRenderer();
        if (renderer_ != nullptr)
        {
            ownSurface_.reset();
            return;
        }
    }
    if (!ownSurface_)
        ownSurface_ = TWaylandSurface::open(window_);
    TRetracePacer::TRetrace* retrace = ownSurface_ ? ownSurface_->retrace() : nullptr;
    if (retrace == nullptr && (x11Present_ = TX11Present::open(window_)))
        retrace = x11Present_.get();
    // Without either, the game's 16 ms timer alone paces the frames.
    pacer_.emplace(retrace, TFrameTimer::monotonicClock());
    if (ownSurface_)
        return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (screen == nullptr)
    {
        // No window surface to be had (a screen format SDL cannot write, or no OpenGL for
        // the texture SDL backs one with where its driver has none): SDL's renderer presents
        // instead, whatever it can find; without it the game would run on unseen.
        const std::string surfaceReason = SDL_GetError();
        openRenderer();
        if (renderer_ == nullptr)
            throw TStartupError("cannot show a picture on the display (SDL: " + surfaceReason +
                                "; " + SDL_GetError() + ")");
        return;
    }
    // The first present writes the whole surface (8 MB at 1920x1080), fresh shared memory
    // that faults in a page at a time: 20 to 30 ms on a virtual machine. Faulted in by one
    // call, it takes a fraction of that; the pixels are not touched. Without the call (before
    // Linux 5.14) the present just faults them in itself.
    const auto start = reinterpret_cast<std::uintptr_t>(screen->pixels);
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = start / page * page;
    madvise(reinterpret_cast<void*>(first),
            start + std::size_t(screen->pitch) * std::size_t(screen->h) - first,
            MADV_POPULATE_WRITE);
}

SDL_Surface* TDisplay::windowSurface()
{
    return ownSurface_ ? ownSurface_->surface() : SDL_GetWindowSurface(window_);
}

void TDisplay::updateWindowSurface(const SDL_Surface& screen, const SDL_Rect* rects, int count)
{
    if (ownSurface_)
    {
        const SDL_Rect all = {0, 0, screen.w, screen.h};
        ownSurface_->present(rects != nullptr ? rects : &all, rects != nullptr ? count : 1);
    }
    else if (rects != nullptr)
        SDL_UpdateWindowSurfaceRects(window_, rects, count);
    else
        SDL_UpdateWindowSurface(window_);
}

TDisplay::~TDisplay()
{
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    surface_.reset();
    pacer_.reset();
    x11Present_.reset();
    ownSurface_.reset();
    // A window another program destroyed never tells it was unmapped, which SDL waits for.
    if (!lostDisplayReason().empty())
        x11_->windowGone(window_);
    SDL_DestroyWindow(window_);
}

void TDisplay::openRenderer()
{
    // The GPU scales the letterboxed picture; linear filtering keeps a non-integer scale even.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr)
        return;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 frame_.width(), frame_.height());
    if (texture_ != nullptr &&
        SDL_RenderSetLogicalSize(renderer_, frame_.width(), frame_.height()) == 0)
        return;
    // No usable texture: the window surface serves as it does without a GPU.
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void TDisplay::hideCursor()
{
    cursorHidden_ = true;
    showCursorForState();
}

void TDisplay::showCursorForState()
{
    SDL_ShowCursor(fullScreen_ && cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
}

// Our own full screen: the window over the whole screen as last known.
void TDisplay::coverScreen()
{
    SDL_SetWindowPosition(window_, screen_.x, screen_.y);
    SDL_SetWindowSize(window_, screen_.w, screen_.h);
}

void TDisplay::toggleFullScreen()
{
    fullScreen_ = !fullScreen_;
    if (!fullScreen_)
    {
        if (fullScreenFlags_ != 0)
            SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowResizable(window_, SDL_TRUE);
        // Again now it can be resized: SDL 2.26 on Wayland tells the compositor of none else.
        SDL_SetWindowMinimumSize(window_, minimumWidth, minimumHeight);
        const TScreenRect window = windowed_.value_or(TScreenRect{
            screen_.x + (screen_.w - windowedWidth) / 2,
            screen_.y + (screen_.h - windowedHeight) / 2, windowedWidth, windowedHeight});
        SDL_SetWindowSize(window_, window.w, window.h);
        SDL_SetWindowPosition(window_, window.x, window.y);
    }
    else
    {
        TScreenRect window;
        SDL_GetWindowPosition(window_, &window.x, &window.y);
        SDL_GetWindowSize(window_, &window.w, &window.h);
        windowed_ = window;
        SDL_SetWindowResizable(window_, SDL_FALSE);
        if (fullScreenFlags_ != 0)
            SDL_SetWindowFullscreen(window_, fullScreenFlags_);
        else
            coverScreen();
    }
    showCursorForState();
    pictureLost_ = true;
}

void TDisplay::handleEvent(const SDL_Event& event)
{
    int width = 0, height = 0;
    if (event.type == SDL_WINDOWEVENT)
    {
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: pictureLost_ = true; break;
        default: break;
        }
    }
    else if (x11_->screenResized(event, width, height))
    {
        screen_ = windowOnResizedScreen(screen_, rootWidth_, rootHeight_, width, height);
        rootWidth_ = width;
        rootHeight_ = height;
        // A window manager fits its full-screen windows to the new screen itself; on a bare
        // server the window would keep its old size, the picture cut or beside a black void.
        if (fullScreen_ && fullScreenFlags_ == 0)
            coverScreen();
        // Nor does a window in an exclusive mode that another program changed (xrandr) follow
        // the new mode there.
        if (fullScreen_ && fullScreenFlags_ == SDL_WINDOW_FULLSCREEN && !x11_->hasWindowManager())
            x11_->fitWindow(window_, screen_);
        pictureLost_ = true;
    }
}

void TDisplay::present(bool synchronised)
{
    if (renderer_ != nullptr)
        presentThroughRenderer(synchronised);
    else
        presentThroughSurface(synchronised);
}

void TDisplay::presentThroughRenderer(bool synchronised)
{
    if (synchronised != vsync_ && SDL_RenderSetVSync(renderer_, synchronised ? 1 : 0) == 0)
        vsync_ = synchronised;
    // The texture keeps what it was sent; the window is drawn anew from it each frame.
    const std::vector<TArea>& drawn = frame_.takeChangedAreas();
    const std::vector<TArea>& changed = pictureLost_ ? wholeFrame_ : drawn;
    pictureLost_ = !uploadAreas(texture_, frame_.pixels(), frame_.width(), changed);
    SDL_RenderClear(renderer_);  // the letterbox bars, in the default draw colour black
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void TDisplay::presentThroughSurface(bool synchronised)
{
    SDL_Surface* screen = windowSurface();
    if (screen == nullptr)
    {
        // None while the window is being remade, and the next frame gets one; one that never
        // comes back would leave the game running on unseen.
        if (++framesWithoutSurface_ > framesWithoutSurfaceAllowed)
            throw TDisplayLost(std::string("the window has no picture to draw in (SDL: ") +
                               SDL_GetError() + ")");
        return;
    }
    framesWithoutSurface_ = 0;
    const bool whole = pictureLost_;
    pictureLost_ = false;
    using TSend = TSurfacePresenter::TSend;
    const TSend send = surface_->draw(*screen, frame_.takeChangedAreas(), whole);
    // A still frame, and a present of no rows, show nothing new: nothing to wait for.
    const bool sending =
        send == TSend::wholeSurface || (send == TSend::changedAreas && !surface_->rects().empty());
    if (pacer_)
        pacer_->beforePresent(sending, synchronised);
    switch (send)
    {
    case TSend::wholeSurface: updateWindowSurface(*screen, nullptr, 0); break;
    case TSend::changedAreas:
        updateWindowSurface(*screen, surface_->rects().data(), int(surface_->rects().size()));
        break;
    case TSend::nothing: break;
    }
}
