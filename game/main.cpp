// The game's entry point on the desktop.
#include <game/run_game.h>

#include <platform/sdl/desktop_services.h>

#include <cstdio>
#include <exception>
#include <new>

int main()
{
    installFaultHandlers();
    try
    {
        // The services close the display and sound when they go out of scope, before any
        // message below is printed, so the desktop is back by then.
        TDesktopServices services;
        RunProgram(services);
        return 0;
    }
    catch (const TStartupError& e)
    {
        std::fprintf(stderr, "quorveldan: %s\n", e.what());  // "cannot load /.../ball.png: ..."
        return 1;
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf(stderr, "Unhandled Memory Exception Error\n");
        return 255;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 255;
    }
    catch (...)
    {
        std::fprintf(stderr, "Unhandled exception\n");
        return 255;
    }
}
