// The game's entry point on the desktop.
#include <game/run_game.h>

#include <platform/sdl/desktop_services.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

namespace
{

constexpr int usageStatus = 2;
constexpr const char* usage = "Usage: quorveldan [-h | --help | -V | --version]\n";

void printHelp()
{
    std::fputs(usage, stdout);
    std::fputs("Tilt and lift the bar to roll the ball up the field and into the star holes.\n"
               "Keys: A/Z raise/lower the bar's left end, Up/Down its right end,\n"
               "      Space starts a game, Escape quits,\n"
               "      Alt+Enter switches between full screen and a window.\n"
               "Gamepad: left stick or D-pad for the left end, right stick for the right end,\n"
               "         Start or the south button for Space, Back for Escape.\n",
               stdout);
}

bool isHelp(std::string_view arg)
{
    return arg == "-h" || arg == "--help";
}

bool isVersion(std::string_view arg)
{
    return arg == "-V" || arg == "--version";
}

}  // namespace

// The options only print; they are answered before the display or the sound is touched.
int main(int argc, char** argv)
{
    if (argc == 2 && isHelp(argv[1]))
    {
        printHelp();
        return 0;
    }
    if (argc == 2 && isVersion(argv[1]))
    {
        std::puts("quorveldan " QUORVELDAN_VERSION);
        return 0;
    }
    if (argc > 1)
    {
        // The first argument that is not a lone help or version option.
        const bool firstKnown = isHelp(argv[1]) || isVersion(argv[1]);
        const char* unexpected = firstKnown ? argv[2] : argv[1];
        std::fprintf(stderr, "quorveldan: unexpected argument '%s'\n%s", unexpected, usage);
        return usageStatus;
    }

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
    catch (const TDisplayLost& e)
    {
        std::fprintf(stderr, "quorveldan: lost the display: %s\n", e.what());
        return 255;
    }
    catch (const TFaultSignal& e)
    {
        std::fprintf(stderr, "%s\n", e.what());  // "Unhandled Memory Exception Error"
        return 255;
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
