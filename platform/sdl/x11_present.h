// platform/sdl/x11_present.h
// The X server's vertical-blank clock for the game's window, from the Present extension: a
// notice at the refresh after the picture about to go out, for the present paths that put
// their pictures themselves (SDL's window surface, the deep-colour one). Through XWayland the
// clock follows the compositor's repaints. It talks over an X connection of its own, so that
// SDL's event loop never sees its events and SDL's requests never wait behind its waits.
#pragma once

#include <platform/present/retrace_pacer.h>

#include <cstdint>
#include <memory>

struct SDL_Window;
struct xcb_connection_t;

class TX11Present : public TRetracePacer::TRetrace
{
public:
    // Null unless window is an X11 window and its server has Present 1.0 or later.
    static std::unique_ptr<TX11Present> open(SDL_Window* window);
    ~TX11Present() override;
    TX11Present(const TX11Present&) = delete;
    TX11Present& operator=(const TX11Present&) = delete;

    // A PresentNotifyMSC for the next refresh of the window's screen.
    bool ask() override;
    // The notice asked for; failed on an X error or a broken connection.
    TAnswer waitUntil(std::int64_t deadlineNs) override;

private:
    TX11Present(xcb_connection_t* connection, std::uint32_t window, std::uint8_t opcode);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint8_t opcode_;  // the extension's, which its events carry
    std::uint32_t serial_ = 0;
};
