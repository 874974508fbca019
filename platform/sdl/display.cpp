// platform/sdl/display.cpp
#include <platform/sdl/display.h>

#include <platform/sdl/exclusive_mode.h>
#include <platform/sdl/gpu_nodes.h>
#include <platform/sdl/gpu_probe.h>
#include <platform/sdl/lost_display.h>
#include <platform/sdl/present_path.h>
#include <platform/sdl/x11_screen.h>

#include <platform/png_file.h>
#include <platform/startup_error.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace
{

constexpr const char* windowTitle = "QUORVELDAN";
constexpr int windowedWidth = 800;  // Alt+Enter's window, before the player resizes it
constexpr int windowedHeight = 600;
constexpr int minimumWidth = 320;  // the smallest window in which the texts still read
constexpr int minimumHeight = 240;
constexpr const char* iconPath = "data/icon.png";  // 64 x 64, for the task bar and Alt+Tab
constexpr int bytesPerPixel = 4;                   // an icon pixel: 0xAARRGGBB
// The way frames reach the window, chosen by hand: a way to tell one way's fault from another's.
constexpr const char* presentVariable = "QUORVELDAN_PRESENT";

std::string sdlReason()
{
    return std::string("(SDL: ") + SDL_GetError() + ")";
}

// The way presentVariable names. A name it does not know is said once and left: the game
// chooses as it would without.
std::optional<TPresentKind> askedPresentPath()
{
    const char* name = SDL_getenv(presentVariable);
    if (name == nullptr || *name == '\0')
        return std::nullopt;
    const std::optional<TPresentKind> kind = presentKindNamed(name);
    if (!kind)
        std::fprintf(stderr,
                     "quorveldan: %s=%s is none of gpu, surface, present, own: choosing as "
                     "usual\n",
                     presentVariable, name);
    return kind;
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

TDisplay::TDisplay(TCanvas& frame, int depth, int rate) : frame_(frame)
{
    const int width = frame.width();
    const int height = frame.height();
    const std::optional<SDL_DisplayMode> mode = findExclusiveMode(width, height, depth, rate);
    TPresentFacts facts;
    facts.asked = askedPresentPath();
    // Where no device node can carry a GPU, OpenGL is not even loaded to be asked; nor where
    // the way is chosen by hand.
    facts.gpu = !facts.asked && mayHaveGpu(listDeviceNodes()) && hasHardwareOpenGl();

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
    made_ = {bounds.x, bounds.y, mode ? width : bounds.w, mode ? height : bounds.h};
    const bool openGl = facts.gpu || facts.asked == TPresentKind::renderer;
    const std::uint32_t windowFlags = (openGl ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_HIDDEN;
    window_ = makeWindow(windowFlags);
    x11_ = std::make_unique<TX11Screen>(window_.get());
    facts.driver = SDL_GetCurrentVideoDriver();
    facts.knownFormat = SDL_GetWindowPixelFormat(window_.get()) != SDL_PIXELFORMAT_UNKNOWN;
    facts.x11Present = x11_->hasPresent();
    startPresenting(facts, windowFlags);
    SDL_SetWindowMinimumSize(window_.get(), minimumWidth, minimumHeight);
    setIcon(window_.get());

    // Full screen is a window manager's service: on a bare X server SDL's request goes
    // unanswered (after SDL has waited for an answer at every change), so there the window
    // covering the screen is the full screen. An exclusive mode is SDL's to set.
    if (mode)
    {
        fullScreenFlags_ = SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowDisplayMode(window_.get(), &*mode);  // applied when the window is shown
    }
    else if (x11_->hasWindowManager())
        fullScreenFlags_ = SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fullScreenFlags_ != 0)
        SDL_SetWindowFullscreen(window_.get(), fullScreenFlags_);
    SDL_ShowWindow(window_.get());
    // A mode the system listed but then refused to set: the desktop's mode, scaled.
    if (mode && !showsMode(window_.get(), *mode))
    {
        fullScreenFlags_ = x11_->hasWindowManager() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        SDL_SetWindowFullscreen(window_.get(), fullScreenFlags_);
        if (fullScreenFlags_ == 0)
            coverScreen();
    }
}

TDisplay::~TDisplay() = default;

void TDisplay::TWindowCloser::operator()(SDL_Window* window) const
{
    // A window another program destroyed never tells it was unmapped, which SDL waits for.
    if (!lostDisplayReason().empty())
        windowGone(window);
    SDL_DestroyWindow(window);
}

TDisplay::TWindowPtr TDisplay::makeWindow(std::uint32_t flags) const
{
    TWindowPtr window(SDL_CreateWindow(windowTitle, made_.x, made_.y, made_.w, made_.h, flags));
    if (!window)
        throw TStartupError("cannot open the full-screen window " + sdlReason());
    watchWindow(window.get());
    return window;
}

// Before the window is shown: a window made again for another visual shows nothing then.
void TDisplay::startPresenting(const TPresentFacts& facts, std::uint32_t windowFlags)
{
    std::string reasons;
    for (const TPresentKind kind : choosePresentPaths(facts))
    {
        // SDL's own surfaces come only in formats SDL knows: on a deep-colour X screen, on a
        // visual of 8-bit channels, which such a screen also offers, at the cost of the
        // server converting it.
        const bool sdlSurface =
            kind == TPresentKind::windowSurface || kind == TPresentKind::x11Present;
        if (sdlSurface && SDL_GetWindowPixelFormat(window_.get()) == SDL_PIXELFORMAT_UNKNOWN)
        {
            if (const unsigned long visual = x11_->eightBitVisual(); visual != 0)
            {
                SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
                window_.reset();
                window_ = makeWindow(windowFlags);
            }
        }
        std::string why;
        path_ = openPresentPath(kind, window_.get(), frame_, why);
        if (path_)
            return;
        reasons += (reasons.empty() ? "" : "; ") + why;
    }
    // Without a picture the game would run on unseen.
    if (facts.asked)
        throw TStartupError(std::string(presentVariable) + "=" +
                            std::string(presentKindName(*facts.asked)) +
                            " cannot show a picture here: " + reasons);
    throw TStartupError("cannot show a picture on the display: " + reasons);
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
    SDL_SetWindowPosition(window_.get(), screen_.x, screen_.y);
    SDL_SetWindowSize(window_.get(), screen_.w, screen_.h);
}

void TDisplay::toggleFullScreen()
{
    fullScreen_ = !fullScreen_;
    if (!fullScreen_)
    {
        if (fullScreenFlags_ != 0)
            SDL_SetWindowFullscreen(window_.get(), 0);
        SDL_SetWindowResizable(window_.get(), SDL_TRUE);
        // Again now it can be resized: SDL 2.26 on Wayland tells the compositor of none else.
        SDL_SetWindowMinimumSize(window_.get(), minimumWidth, minimumHeight);
        const TScreenRect window = windowed_.value_or(TScreenRect{
            screen_.x + (screen_.w - windowedWidth) / 2,
            screen_.y + (screen_.h - windowedHeight) / 2, windowedWidth, windowedHeight});
        SDL_SetWindowSize(window_.get(), window.w, window.h);
        SDL_SetWindowPosition(window_.get(), window.x, window.y);
    }
    else
    {
        TScreenRect window;
        SDL_GetWindowPosition(window_.get(), &window.x, &window.y);
        SDL_GetWindowSize(window_.get(), &window.w, &window.h);
        windowed_ = window;
        SDL_SetWindowResizable(window_.get(), SDL_FALSE);
        if (fullScreenFlags_ != 0)
            SDL_SetWindowFullscreen(window_.get(), fullScreenFlags_);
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
            x11_->fitWindow(window_.get(), screen_);
        pictureLost_ = true;
    }
}

std::string TDisplay::brokenConnection() const
{
    return brokenWaylandConnection(window_.get());
}

void TDisplay::present(bool synchronised)
{
    const bool whole = pictureLost_;
    pictureLost_ = false;
    path_->present(frame_.takeChangedAreas(), whole, synchronised);
}
