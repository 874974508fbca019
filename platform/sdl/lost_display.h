// platform/sdl/lost_display.h
// The X server or the Wayland compositor gone, or the game's window destroyed from outside,
// where Xlib's own handlers would print several lines of their own and exit with status 1,
// and SDL would tell of the compositor only as a request to quit.
#pragma once

#include <stdexcept>
#include <string>

struct SDL_Window;

// The X server reported an error nothing expected, most likely the game's window destroyed
// by another client (lostDisplayReason), thrown by the desktop services' key and timer
// operations; or the window has had nothing to draw in for two seconds, thrown by
// presentFrame. The display still answers, so closing the services puts its mode back as ever.
class TDisplayLost : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Takes over Xlib's handlers. Called twice: before SDL's video starts, since SDL hands back
// to the handler it found when its video closes (with the window's last requests still
// unanswered); and as soon as SDL's video has started, to replace the error handler SDL
// installs while its video runs. That one puts back the display mode by asking the server
// from inside the handler, which Xlib forbids, and it can hang there for good.
// - A broken connection (the server ended, or killed the game as a client): nothing more can
//   be said to the server, so "quorveldan: lost the display: REASON" goes to standard error
//   and the process ends at once with status 255.
// - An X error nothing expected (BadWindow for a window another client destroyed): the
//   connection still works, so it is only remembered, for lostDisplayReason.
void watchDisplay();

// The game's window, as X errors about it are told: once it is gone, "the window was closed
// by another program" in place of the error's name. A window made anew is told again.
void watchWindow(SDL_Window* window);

// The first such X error: "the window was closed by another program" for the watched window,
// else as "X error BadAccess (attempt to access private resource denied) on request 3.0";
// empty while there was none.
std::string lostDisplayReason();

// The compositor that showed window is gone: "the connection to the Wayland compositor
// \"wayland-0\" broke". Empty while the connection holds, and off Wayland. SDL tells of it
// only as SDL_QUIT, as if the player had closed the window.
std::string brokenWaylandConnection(SDL_Window* window);
