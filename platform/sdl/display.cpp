// platform/sdl/display.cpp
#include "display.h"

#include "gpu_nodes.h"

#include <platform/services.h>

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{

constexpr const char* windowTitle = "QUORVELDAN";
constexpr int bytesPerPixel = 4;              // a canvas pixel: 0x00RRGGBB
constexpr unsigned glRendererName = 0x1F01;   // GL_RENDERER, for glGetString

std::string sdlReason()
{
    return std::string("(SDL: ") + SDL_GetError() + ")";
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && SDL_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// SDL_VIDEODRIVER may be a comma-separated list of drivers to try.
bool namesDriver(std::string_view list, std::string_view driver)
{
    while (!list.empty())
    {
        const std::size_t comma = list.find(',');
        if (sameName(list.substr(0, comma), driver))
            return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

// SDL 2.26 falls back to these when no display server answers; the game would then run
// where nobody can see it.
bool showsNothing(std::string_view driver)
{
    return sameName(driver, "offscreen") || sameName(driver, "dummy");
}

// Depth counts storage bits: X11 reports its 32-bit modes as 24 bits of colour
// (SDL_PIXELFORMAT_RGB888), which are exactly what a 32-bit mode asks for.
bool modeFits(const SDL_DisplayMode& mode, int width, int height, int depth, int rate)
{
    return mode.w == width && mode.h == height && int(SDL_BYTESPERPIXEL(mode.format)) * 8 == depth
           && (rate == 0 || mode.refresh_rate == rate);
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

// The largest rectangle of the picture's aspect that fits the screen, centred.
SDL_Rect letterbox(int screenWidth, int screenHeight, int width, int height)
{
    if (std::int64_t(screenWidth) * height >= std::int64_t(screenHeight) * width)
    {
        const int w = int(std::int64_t(screenHeight) * width / height);
        return {(screenWidth - w) / 2, 0, w, screenHeight};
    }
    const int h = int(std::int64_t(screenWidth) * height / width);
    return {0, (screenHeight - h) / 2, screenWidth, h};
}

// Nearest texel at each target pixel's centre; columns is scratch space for the source column
// of each target column. A target row that samples the same source row as the one above is
// copied from it.
void scaleNearest(const std::uint32_t* source, int sourceWidth, int sourceHeight,
                  SDL_Surface* screen, const SDL_Rect& target, std::vector<int>& columns)
{
    columns.resize(std::size_t(target.w));
    for (int x = 0; x < target.w; ++x)
        columns[std::size_t(x)] = int((2 * std::int64_t(x) + 1) * sourceWidth / (2 * target.w));
    const std::ptrdiff_t pitch = screen->pitch;
    auto* row = static_cast<std::uint8_t*>(screen->pixels) + target.y * pitch
                + std::ptrdiff_t(target.x) * bytesPerPixel;
    int previous = -1;
    for (int y = 0; y < target.h; ++y, row += pitch)
    {
        const int sourceRow = int((2 * std::int64_t(y) + 1) * sourceHeight / (2 * target.h));
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        if (sourceRow == previous)
        {
            std::memcpy(out, row - pitch, std::size_t(target.w) * bytesPerPixel);
            continue;
        }
        const std::uint32_t* in = source + std::ptrdiff_t(sourceRow) * sourceWidth;
        for (int x = 0; x < target.w; ++x)
            out[x] = in[columns[std::size_t(x)]];
        previous = sourceRow;
    }
}

bool showsMode(SDL_Window* window, const SDL_DisplayMode& mode)
{
    SDL_DisplayMode current;
    return SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &current) == 0
           && current.w == mode.w && current.h == mode.h;
}

}  // namespace

TDisplay::TVideo::TVideo()
{
    const std::string noDisplay = "no display: cannot open the X11 or Wayland display ";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw TStartupError(noDisplay + sdlReason());
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (showsNothing(driver) && (asked == nullptr || !namesDriver(asked, driver)))
    {
        const std::string reason = "(SDL fell back to its " + std::string(driver) + " driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw TStartupError(noDisplay + reason);
    }
}

TDisplay::TVideo::~TVideo()
{
    // Also puts back the desktop's mode if an exclusive one was set.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TDisplay::TDisplay(const TCanvas& frame, int depth, int rate) : frame_(frame)
{
    const int width = frame.width();
    const int height = frame.height();
    const std::optional<SDL_DisplayMode> mode =
        depth != 0 ? findExclusiveMode(width, height, depth, rate) : std::nullopt;
    // How frames reach the screen. With a graphics processor: SDL's accelerated renderer,
    // which scales on the GPU and presents at the retrace. Without one, OpenGL is Mesa's
    // software rasteriser, and every SDL path through it (the renderer, and the texture SDL
    // backs a window surface with by default) costs some 3 ms of CPU a frame; the window
    // surface handed to X11 through shared memory costs a tenth of that but has no retrace
    // to wait for, so the game's 16 ms timer alone paces it. Where no device node can carry
    // a GPU, OpenGL is not even loaded to be asked.
    const bool gpu = mayHaveGpu(listDeviceNodes()) && hasHardwareOpenGl();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    const Uint32 flags = (mode ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP)
                         | (gpu ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_HIDDEN;
    // Full screen is a window manager's service: on a bare X server SDL's request goes
    // unanswered and the window keeps the size and place it was made with. So it is made
    // covering the screen already (the whole desktop, or the corner the exclusive mode
    // shrinks the screen to).
    SDL_Rect bounds = {0, 0, width, height};
    SDL_GetDisplayBounds(0, &bounds);
    const int windowWidth = mode ? width : bounds.w;
    const int windowHeight = mode ? height : bounds.h;
    window_ = SDL_CreateWindow(windowTitle, bounds.x, bounds.y, windowWidth, windowHeight, flags);
    if (window_ == nullptr)
        throw TStartupError("cannot open the full-screen window " + sdlReason());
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

    if (mode)
        SDL_SetWindowDisplayMode(window_, &*mode);  // applied when the window is shown
    SDL_ShowWindow(window_);
    // A mode the system listed but then refused to set: the desktop's mode, scaled.
    if (mode && !showsMode(window_, *mode))
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (gpu)
        openRenderer();
}

TDisplay::~TDisplay()
{
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(frameSurface_);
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
    if (texture_ != nullptr
        && SDL_RenderSetLogicalSize(renderer_, frame_.width(), frame_.height()) == 0)
        return;
    // No usable texture: the window surface serves as it does without a GPU.
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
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
    SDL_UpdateTexture(texture_, nullptr, frame_.pixels(), frame_.width() * bytesPerPixel);
    SDL_RenderClear(renderer_);  // the letterbox bars, in the default draw colour black
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// There is no retrace to wait for on this path: the game's 16 ms timer paces the frames.
void TDisplay::presentThroughSurface()
{
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (screen == nullptr)
        return;  // none while the window is being remade; the next frame gets one
    const SDL_Rect picture = letterbox(screen->w, screen->h, frame_.width(), frame_.height());
    const int right = picture.x + picture.w;
    const int bottom = picture.y + picture.h;
    // Filled every frame: a remade surface starts with undefined contents. Empty on the sides
    // the picture touches.
    const SDL_Rect bars[] = {
        {0, 0, picture.x, screen->h},
        {right, 0, screen->w - right, screen->h},
        {0, 0, screen->w, picture.y},
        {0, bottom, screen->w, screen->h - bottom},
    };
    SDL_FillRects(screen, bars, 4, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Rect target = picture;  // the blits clip it in place
    if (picture.w == frame_.width() && picture.h == frame_.height())
        SDL_BlitSurface(frameSurface_, nullptr, screen, &target);
    else if (screen->format->format == SDL_PIXELFORMAT_RGB888)
        // The usual desktop: the canvas's own format. Our scaler takes half the time of
        // SDL_BlitScaled's (0.57 against 1.05 ms at 1440 x 1080).
        scaleNearest(frame_.pixels(), frame_.width(), frame_.height(), screen, picture, columns_);
    else
        SDL_BlitScaled(frameSurface_, nullptr, screen, &target);  // converts as it scales
    SDL_UpdateWindowSurface(window_);
}
