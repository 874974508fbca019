// platform/sdl/lost_display.cpp
#include <platform/sdl/lost_display.h>

#include <platform/exit_status.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace
{

// Written by the error handler on the game's thread, which alone talks to the X server.
std::string firstError;
// What TLastWords holds; on the game's thread too.
std::function<void()> lastWords;

// Xlib exits itself if this returns, and the destructors would only talk to the dead
// connection: one line, then out at once.
int onConnectionLost(Display* display)
{
    std::fprintf(stderr, "quorveldan: lost the display: the connection to X server \"%s\" broke\n",
                 DisplayString(display));
    // Taken first, so that the call cannot run twice.
    if (const std::function<void()> call = std::exchange(lastWords, nullptr))
        call();
    _exit(exitFault);
}

int onError(Display* display, XErrorEvent* error)
{
    if (firstError.empty())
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

std::string lostDisplayReason()
{
    return firstError;
}

TLastWords::TLastWords(std::function<void()> call)
{
    lastWords = std::move(call);
}

TLastWords::~TLastWords()
{
    lastWords = nullptr;
}
