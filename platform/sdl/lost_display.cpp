// platform/sdl/lost_display.cpp
#include <platform/sdl/lost_display.h>

#include <platform/exit_status.h>
#include <platform/sdl/window_info.h>

#include <X11/Xlib.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace
{

// Written by the error handler on the game's thread, which alone talks to the X server.
std::string firstError;
XID watchedWindow = None;

// Xlib exits itself if this returns, and the destructors would only talk to the dead
// connection: one line, then out at once.
int onConnectionLost(Display* display)
{
    std::fprintf(stderr, "quorveldan: lost the display: the connection to X server \"%s\" broke\n",
                 DisplayString(display));
    _exit(exitFault);
}

int onError(Display* display, XErrorEvent* error)
{
    // A window another client destroyed meets whichever request names it first: one to the
    // window itself, or a picture sent to it as a drawable.
    const bool windowGone = (error->error_code == BadWindow || error->error_code == BadDrawable) &&
                            error->resourceid == watchedWindow && watchedWindow != None;
    if (firstError.empty() && windowGone)
        firstError = "the window was closed by another program";
    else if (firstError.empty())
    {
        // From Xlib's own table, no round trip to the server.
        char text[128] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        firstError = std::string("X error ") + text + " on request " +
                     std::to_string(error->request_code) + "." + std::to_string(error->minor_code);
    }
    return 0;
}

}  // namespace

void watchDisplay()
{
    XSetIOErrorHandler(onConnectionLost);
    XSetErrorHandler(onError);
}

void watchWindow(SDL_Window* window)
{
    const std::optional<SDL_SysWMinfo> info = windowInfo(window, SDL_SYSWM_X11);
    watchedWindow = info ? info->info.x11.window : None;
}

std::string lostDisplayReason()
{
    return firstError;
}

std::string brokenWaylandConnection(SDL_Window* window)
{
    const std::optional<SDL_SysWMinfo> info = windowInfo(window, SDL_SYSWM_WAYLAND);
    if (!info || wl_display_get_error(info->info.wl.display) == 0)
        return {};
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return std::string("the connection to the Wayland compositor \"") +
           (name != nullptr && *name != '\0' ? name : "wayland-0") + "\" broke";
}
