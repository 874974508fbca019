// platform/sdl/display.cpp
#include <platform/sdl/display.h>

#include <platform/sdl/deep_colour_surface.h>
#include <platform/sdl/gpu_nodes.h>
#include <platform/sdl/lost_display.h>
#include <platform/sdl/texture_rows.h>
#include <platform/sdl/wayland_surface.h>
#include <platform/sdl/x11_screen.h>

#include <platform/png_file.h>
#include <platform/present/pixel_stream.h>
#include <platform/present/rgb565.h>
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
constexpr int bytesPerPixel = 4;                   // a canvas pixel: 0x00RRGGBB
constexpr unsigned glRendererName = 0x1F01;        // GL_RENDERER, for glGetString
// A frame the same as the last still goes out while the picture moves (a sub-pixel step of the
// bar can repeat a frame), as a present of no rows: a round trip to the X server that keeps
// the rhythm it and a compositor see even. Once the picture has stood still for half a second
// (the title panel, a paused game), that round trip, some 1 % of a core at 60 a second, is
// made only every half second: enough to meet the X error that tells of a window another
// program took away, which only a request is answered with.
constexpr int stillFramesPresented = 30;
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

// Depth counts storage bits: X11 reports its 32-bit modes as 24 bits of colour
// (SDL_PIXELFORMAT_RGB888), which are exactly what a 32-bit mode asks for.
bool modeFits(const SDL_DisplayMode& mode, int width, int height, int depth, int rate)
{
    return mode.w == width && mode.h == height &&
           int(SDL_BYTESPERPIXEL(mode.format)) * 8 == depth &&
           (rate == 0 || mode.refresh_rate == rate);
}

// The first of: width x height at depth bits and rate Hz; at depth bits and any rate (SDL
// lists the highest first); the same two at 32 bits.
std::optional<SDL_DisplayMode> findExclusiveMode(int width, int height, int depth, int rate)
{
    const int modeCount = SDL_GetNumDisplayModes(0);
    for (const int bits : {depth, 32})
    {
        for (const int hz : {rate, 0})
        {
            for (int i = 0; i < modeCount; ++i)
            {
                SDL_DisplayMode mode;
                if (SDL_GetDisplayMode(0, i, &mode) == 0 && modeFits(mode, width, height, bits, hz))
                    return mode;
            }
        }
    }
    return std::nullopt;
}

bool isSoftwareRasteriser(std::string_view glRenderer)
{
    for (const std::string_view software : {"llvmpipe", "softpipe", "software", "swrast"})
    {
        for (std::size_t at = 0; at + software.size() <= glRenderer.size(); ++at)
        {
            if (sameName(glRenderer.substr(at, software.size()), software))
                return true;
        }
    }
    return false;
}

// Asked of a hidden throwaway window, so the game's own window never has to be recreated
// for OpenGL and then let go again.
bool hasHardwareOpenGl()
{
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr)
        return false;
    bool hardware = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe))
    {
        using TGetString = const unsigned char* (*)(unsigned);
        const auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString != nullptr ? getString(glRendererName) : nullptr;
        hardware = name != nullptr && !isSoftwareRasteriser(reinterpret_cast<const char*>(name));
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return hardware;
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

bool showsMode(SDL_Window* window, const SDL_DisplayMode& mode)
{
    SDL_DisplayMode current;
    return SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &current) == 0 &&
           current.w == mode.w && current.h == mode.h;
}

// Rows source of frame to target's top-left on a screen the picture fits unscaled, in the
// canvas's own format (streamed past the cache, as the scaler does) or in 16 bits (packed).
void copyRows(const TCanvas& frame, const SDL_Rect& source, SDL_Surface* screen,
              const SDL_Rect& target)
{
    const bool packed = screen->format->format == SDL_PIXELFORMAT_RGB565;
    const std::uint32_t* pixels = frame.pixels();
    for (int y = 0; y < source.h; ++y)
    {
        auto* row = static_cast<std::uint8_t*>(screen->pixels) +
                    std::ptrdiff_t(target.y + y) * screen->pitch;
        const std::uint32_t* in = pixels + std::ptrdiff_t(source.y + y) * frame.width();
        if (packed)
            packRgb565(in, source.w, reinterpret_cast<std::uint16_t*>(row) + target.x);
        else
            streamPixels(in, source.w, reinterpret_cast<std::uint32_t*>(row) + target.x);
    }
    if (!packed)
        finishStreaming();
}

}  // namespace

TDisplay::TDisplay(TCanvas& frame, int depth, int rate)
    : frame_(frame), everyRow_{{0, frame.height()}}
{
    const int width = frame.width();
    const int height = frame.height();
    std::optional<SDL_DisplayMode> mode =
        depth != 0 ? findExclusiveMode(width, height, depth, rate) : std::nullopt;
    SDL_DisplayMode desktop;
    // The desktop's own mode needs no switch.
    if (mode && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == mode->w &&
        desktop.h == mode->h)
        mode.reset();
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
    // SDL only reads a blit's source, so the const frame can back the surface directly.
    frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(frame.pixels()), width, height, bytesPerPixel * 8,
        width * bytesPerPixel, SDL_PIXELFORMAT_RGB888);
    if (frameSurface_ == nullptr)
    {
        const std::string reason = sdlReason();
        SDL_DestroyWindow(window_);
        throw TStartupError("cannot wrap the frame for the display " + reason);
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

void TDisplay::updateWindowSurface(const SDL_Rect* rects, int count)
{
    if (ownSurface_)
    {
        const SDL_Rect all = {0, 0, shownWidth_, shownHeight_};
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
    SDL_FreeSurface(frameSurface_);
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
        presentThroughSurface();
}

void TDisplay::presentThroughRenderer(bool synchronised)
{
    if (synchronised != vsync_ && SDL_RenderSetVSync(renderer_, synchronised ? 1 : 0) == 0)
        vsync_ = synchronised;
    // The texture keeps what it was sent; the window is drawn anew from it each frame.
    const std::vector<TRowSpan>& drawn = frame_.takeChangedRows();
    const std::vector<TRowSpan>& changed = pictureLost_ ? everyRow_ : drawn;
    pictureLost_ = !uploadRows(texture_, frame_.pixels(), frame_.width(), changed);
    SDL_RenderClear(renderer_);  // the letterbox bars, in the default draw colour black
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// A surface SDL made anew (first, or after the window was resized or remade) starts with
// undefined contents: the bars are filled once, the picture sent whole.
void TDisplay::startSurface(SDL_Surface* screen)
{
    shownSurface_ = screen;
    shownWidth_ = screen->w;
    shownHeight_ = screen->h;
    picture_ = letterbox(screen->w, screen->h, frame_.width(), frame_.height());
    const int right = picture_.x + picture_.w;
    const int bottom = picture_.y + picture_.h;
    // Empty on the sides the picture touches.
    const SDL_Rect bars[] = {
        {0, 0, picture_.x, screen->h},
        {right, 0, screen->w - right, screen->h},
        {0, 0, screen->w, picture_.y},
        {0, bottom, screen->w, screen->h - bottom},
    };
    SDL_FillRects(screen, bars, 4, SDL_MapRGB(screen->format, 0, 0, 0));
    const bool scaled = picture_.w != frame_.width() || picture_.h != frame_.height();
    // The usual desktop: the canvas's own format, scaled by our own scaler. Any other format
    // goes through SDL_BlitScaled, which converts as it scales.
    if (scaled && screen->format->format == SDL_PIXELFORMAT_RGB888)
        scaler_ = makeScaler(frame_.width(), frame_.height(), picture_.w, picture_.h);
    else
        scaler_.reset();
}

// There is no retrace to wait for on this path: the game's 16 ms timer paces the frames.
void TDisplay::presentThroughSurface()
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
    const bool fresh =
        screen != shownSurface_ || screen->w != shownWidth_ || screen->h != shownHeight_;
    if (fresh)
        startSurface(screen);
    const bool whole = fresh || pictureLost_;
    pictureLost_ = false;
    const std::vector<TRowSpan>& drawn = frame_.takeChangedRows();
    const std::vector<TRowSpan>& changed = whole ? everyRow_ : drawn;

    const bool scaled = picture_.w != frame_.width() || picture_.h != frame_.height();
    rects_.clear();
    if (scaler_)
    {
        auto* origin = static_cast<std::uint8_t*>(screen->pixels) + picture_.y * screen->pitch +
                       std::ptrdiff_t(picture_.x) * bytesPerPixel;
        int done = 0;  // target rows above this are written; scaling down, spans can share one
        for (const TRowSpan& span : changed)
        {
            const TRowSpan rows = scaler_->targetRows(span);
            const int first = std::max(rows.first, done);
            const int end = rows.end;
            if (first >= end)
                continue;  // rows a smaller screen does not show
            done = end;
            scaler_->scaleRows(frame_.pixels(), reinterpret_cast<std::uint32_t*>(origin),
                               screen->pitch, first, end);
            rects_.push_back({0, picture_.y + first, screen->w, end - first});
        }
    }
    else if (!scaled)
    {
        // The rows are copied or packed here: SDL's converting blit was most of the game's
        // CPU in the 16-bit exclusive mode, and its plain copy cost a quarter more of the
        // game's CPU at 800 x 600 than a memcpy, which our streamed copy undercuts in turn
        // (0.25 against 0.34 ms a frame in present_bench, the surface out of the cache).
        const bool ours = screen->format->format == SDL_PIXELFORMAT_RGB565 ||
                          screen->format->format == SDL_PIXELFORMAT_RGB888;
        for (const TRowSpan& span : changed)
        {
            SDL_Rect source = {0, span.first, frame_.width(), span.end - span.first};
            SDL_Rect target = {picture_.x, picture_.y + span.first, 0, 0};
            if (ours)
                copyRows(frame_, source, screen, target);
            else
                SDL_BlitSurface(frameSurface_, &source, screen, &target);
            rects_.push_back({0, picture_.y + span.first, screen->w, source.h});
        }
    }
    else
    {
        // SDL's scaler samples by its own rule, which holds only for the whole picture.
        SDL_Rect target = {picture_.x, picture_.y, picture_.w, picture_.h};
        SDL_BlitScaled(frameSurface_, nullptr, screen, &target);
        rects_.push_back({0, picture_.y, screen->w, picture_.h});
    }
    // Whole rows, bars included: X copies a row span of the full width straight from the
    // shared memory, any narrower rectangle through a scratch pixmap (Xvfb took about half
    // as much CPU again for the 1440-pixel rows alone as for the 1920-pixel ones).
    // Still frames count 1 .. 2N and then from N + 1 again: the first N go out, then every Nth.
    if (whole || !rects_.empty())
        stillFrames_ = 0;
    else if (++stillFrames_ > 2 * stillFramesPresented)
        stillFrames_ = stillFramesPresented + 1;
    if (whole)
        updateWindowSurface(nullptr, 0);  // the bars too
    else if (stillFrames_ <= stillFramesPresented || stillFrames_ == 2 * stillFramesPresented)
        updateWindowSurface(rects_.data(), int(rects_.size()));
}
