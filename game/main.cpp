// The game's entry point on the desktop.
#include <game/run_game.h>
#include <game/scores/recorded_keys.h>
#include <game/scores/recording_check.h>
#include <game/scores/score_keeper.h>
#include <game/scores/score_recorder.h>
#include <game/scores/table_commands.h>

#include <platform/decimal.h>
#include <platform/exit_status.h>
#include <platform/headless/headless_services.h>
#include <platform/program_folder.h>
#include <platform/sdl/remembering_desktop.h>
#include <platform/storage/user_record.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr const char* usage =
    "Usage: quorveldan [-h | --help | -V | --version | --scores | --watch [PLACE]] "
    "[--window | --fullscreen]\n";

void printHelp()
{
    std::fputs(usage, stdout);
    std::fputs("Tilt and lift the bar to roll the ball up the field and into the star holes.\n"
               "Keys: A/Z raise/lower the bar's left end, Up/Down its right end,\n"
               "      Space starts a game, P or Pause pauses it, Escape quits (a game with a\n"
               "      score goes into the table as quit, as it does when the window closes),\n"
               "      Alt+Enter switches between full screen and a window, M mutes the\n"
               "      sound and unmutes it, F1 or H on the title or game-over panel shows\n"
               "      the help card (the keys, the star holes' values, the best scores).\n"
               "While watching (--watch): P pauses, Right held plays four times as fast,\n"
               "      any key at the end, or Escape at any time, ends it.\n"
               "Gamepad: left stick or D-pad for the left end, right stick for the right end,\n"
               "         Start or the south button for Space (Start pauses during play),\n"
               "         Back for Escape.\n"
               "  --scores         print the ten best games, best first, each ending in\n"
               "                   'over' or 'quit' for how it ended\n"
               "  --watch [PLACE]  play the game at that place (1 to 10) of the table again\n"
               "                   to its last tick (default 1)\n"
               "  --window         start in the window, --fullscreen full screen; without\n"
               "                   either, as the last run ended (the window where it was),\n"
               "                   and the sound muted if it was\n",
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

void report(const std::string& line)
{
    std::fprintf(stderr, "quorveldan: %s\n", line.c_str());
}

// "1" .. "10"; 0 for anything else.
int placeNumber(std::string_view text)
{
    return int(readDecimal(text, 1, TScoreTable::places).value_or(0));
}

// A recorded game played again offscreen, as fast as it goes, to see it is the one entered;
// with the assets beside the program, wherever it was started from.
bool checkOffscreen(const TScoreEntry& entry, std::string& why)
{
    enterProgramFolder();
    THeadlessServices headless;
    headless.beginPass = [](TKeyboard&) { return true; };
    return CheckRecording(headless, entry, why);
}

// --window or --fullscreen, wherever they stand; the last one given counts. The remaining
// arguments stay in order.
std::optional<bool> takeDisplayChoice(std::vector<char*>& args)
{
    std::optional<bool> fullScreen;
    std::erase_if(args,
                  [&fullScreen](const char* arg)
                  {
                      const std::string_view a = arg;
                      if (a == "--window" || a == "--fullscreen")
                          fullScreen = a == "--fullscreen";
                      return a == "--window" || a == "--fullscreen";
                  });
    return fullScreen;
}

void playGame(std::optional<bool> fullScreen)
{
    std::string noFolderWhy;
    const std::string folder = TableFolder(noFolderWhy);
    TScoreKeeper keeper(folder, noFolderWhy, report, checkOffscreen);
    keeper.Load();
    // The services close the display and sound when they go out of scope, before any
    // message main prints, so the desktop is back by then.
    TRememberingDesktop desktop(fullScreen, report);
    TBarKeyWatch services(desktop);
    TScoreRecorder recorder(keeper, services, loginName(), localMinute);
    // An X server that went away (the session ended) leaves no way back out of RunProgram.
    const TLastWords saveTheGame([&recorder] { recorder.Quit(); });
    RunProgram(services, recorder.Hooks());
}

// What the command line asks for, with the fault handlers in place.
int run(const std::function<int()>& what)
{
    installFaultHandlers();
    try
    {
        return what();
    }
    catch (const TStartupError& e)
    {
        std::fprintf(stderr, "quorveldan: %s\n", e.what());  // "cannot load /.../ball.png: ..."
        return exitCannotRun;
    }
    catch (const TDisplayLost& e)
    {
        std::fprintf(stderr, "quorveldan: lost the display: %s\n", e.what());
        return exitFault;
    }
    catch (const TFaultSignal& e)
    {
        std::fprintf(stderr, "%s\n", e.what());  // faultLine, or "quorveldan: aborted"
        return exitFault;
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf(stderr, "%s\n", faultLine);
        return exitFault;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return exitFault;
    }
    catch (...)
    {
        std::fprintf(stderr, "Unhandled exception\n");
        return exitFault;
    }
}

}  // namespace

// The options that only print are answered before the display or the sound is touched.
int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    const std::optional<bool> fullScreen = takeDisplayChoice(args);
    argc = int(args.size());
    argv = args.data();
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && isHelp(first))
    {
        printHelp();
        return exitDone;
    }
    if (argc == 2 && isVersion(first))
    {
        std::puts("quorveldan " QUORVELDAN_VERSION);
        return exitDone;
    }
    if (argc == 2 && first == "--scores")
        return run([] { return PrintScores(checkOffscreen, report); });
    if (first == "--watch" && argc <= 3)
    {
        const int place = argc == 3 ? placeNumber(argv[2]) : 1;
        if (place == 0)
        {
            std::fprintf(stderr, "quorveldan: --watch takes a place from 1 to 10, not '%s'\n%s",
                         argv[2], usage);
            return exitBadInput;
        }
        return run(
            [place, fullScreen]
            {
                return WatchGame(
                    place,
                    [fullScreen]
                    { return std::make_unique<TRememberingDesktop>(fullScreen, report); },
                    checkOffscreen, report);
            });
    }
    if (argc > 1)
    {
        // The first argument that is not a lone option (or --watch and its place).
        const bool lone = isHelp(first) || isVersion(first) || first == "--scores";
        const int unexpected = lone ? 2 : first == "--watch" ? 3 : 1;
        std::fprintf(stderr, "quorveldan: unexpected argument '%s'\n%s", argv[unexpected], usage);
        return exitBadInput;
    }
    return run(
        [fullScreen]
        {
            playGame(fullScreen);
            return exitDone;
        });
}
