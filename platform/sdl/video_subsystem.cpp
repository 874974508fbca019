#include <platform/sdl/video_subsystem.h>

#include <platform/sdl/decoration_plugins.h>
#include <platform/sdl/driver_name.h>
#include <platform/sdl/lost_display.h>

#include <platform/startup_error.h>

#include <SDL.h>

#include <string>
#include <string_view>

namespace
{

// The menu entry's desktop ID, which docks and task bars match windows to: SDL names the
// X11 window class and the Wayland app_id after it.
constexpr const char* desktopId = "org.quorveldan.quorveldan";

bool isSet(const char* value)
{
    return value != nullptr && *value != '\0';
}

// The first name of SDL_VIDEODRIVER's comma-separated list.
bool firstDriverIs(std::string_view list, std::string_view driver)
{
    return isDriver(list.substr(0, list.find(',')), driver);
}

// libwayland finds the compositor's socket in XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a
// full path; with neither it cannot connect, and says so on standard error.
bool mayReachWayland()
{
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    return isSet(SDL_getenv("XDG_RUNTIME_DIR")) || (isSet(name) && name[0] == '/');
}

// The "no display" line's reason in a player's words: which of DISPLAY and WAYLAND_DISPLAY
// was set, and that nothing answered there; SDL's own reason where the player chose a driver.
std::string noDisplayReason(const char* x11Display, const char* waylandDisplay, const char* asked)
{
    if (asked != nullptr)
        return std::string("SDL_VIDEODRIVER=") + asked + " gives none (SDL: " + SDL_GetError() +
               ")";
    std::string reason = "the game needs an X11 or Wayland desktop, and ";
    if (!isSet(x11Display) && !isSet(waylandDisplay))
        return reason + "none was found (DISPLAY and WAYLAND_DISPLAY are unset)";
    reason += "none answered at";
    if (isSet(x11Display))
        reason += std::string(" DISPLAY=") + x11Display;
    if (isSet(waylandDisplay))
        reason +=
            std::string(isSet(x11Display) ? " or" : "") + " WAYLAND_DISPLAY=" + waylandDisplay;
    return reason;
}

}  // namespace

TVideoSubsystem::TVideoSubsystem()
{
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // SDL tries X11 first, where DISPLAY names a server. The game reads keys, never text, so
    // libX11's input method need not parse the locale's Compose table to open: most of the
    // work of SDL's X11 start. Wayland's xkbcommon reads the same setting and cannot read
    // /dev/null, so it is only made for X11. A player's own setting stays.
    const bool x11 =
        isSet(SDL_getenv("DISPLAY")) && (asked == nullptr || firstDriverIs(asked, "x11"));
    if (x11)
        SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktopId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopId, 0);
    // Only the drivers that show a picture, in SDL's order: left to itself SDL 2.26 falls back
    // to its offscreen driver, where the game would run unseen. Wayland only where libwayland
    // can look for a compositor at all, or it says on standard error that it cannot.
    if (asked == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, mayReachWayland() ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
    // libdecor without a plugin draws no title bar: SDL's window without libdecor is the same
    // window, and libdecor's lines stay off the terminal as libasound's do. Not looked for
    // where X11 answers first. A player's own setting stays.
    if (!x11 && mayReachWayland() && libdecorDrawsNothing())
        SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw TStartupError("no display: " + noDisplayReason(SDL_getenv("DISPLAY"),
                                                             SDL_getenv("WAYLAND_DISPLAY"), asked));
    // Before the first request that can meet a window destroyed from outside: SDL's own error
    // handler would hang in it.
    watchDisplay();
}

TVideoSubsystem::~TVideoSubsystem()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
