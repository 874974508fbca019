// The game's entry point on the desktop.
#include <game/recorded_keys.h>
#include <game/recording_check.h>
#include <game/run_game.h>
#include <game/score_keeper.h>
#include <game/score_recorder.h>

#include <platform/data_folder.h>
#include <platform/exit_status.h>
#include <platform/program_folder.h>
#include <platform/sdl/desktop_services.h>
#include <platform/user_record.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <string_view>

namespace
{

constexpr const char* usage =
    "Usage: quorveldan [-h | --help | -V | --version | --scores | --watch [PLACE]]\n";

void printHelp()
{
    std::fputs(usage, stdout);
    std::fputs("Tilt and lift the bar to roll the ball up the field and into the star holes.\n"
               "Keys: A/Z raise/lower the bar's left end, Up/Down its right end,\n"
               "      Space starts a game, P or Pause pauses it, Escape quits,\n"
               "      Alt+Enter switches between full screen and a window.\n"
               "Gamepad: left stick or D-pad for the left end, right stick for the right end,\n"
               "         Start or the south button for Space (Start pauses during play),\n"
               "         Back for Escape.\n"
               "  --scores         print the ten best games, best first\n"
               "  --watch [PLACE]  play the game at that place of the table again (default 1)\n",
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

// The table's folder by the environment; empty, with the reason in why, when there is none.
std::string tableFolder(std::string& why)
{
    return gameDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), why);
}

// The table as it is on disk, for the options that only read it. False after telling why.
bool readTable(TScoreTable& table, std::string& path)
{
    std::string why;
    const std::string folder = tableFolder(why);
    if (folder.empty())
        return true;  // nowhere a table could be: an empty one
    path = folder + "/" + TScoreKeeper::tableName;
    if (ReadScoreTable(path, table, why))
        return true;
    report(path + ": " + why);
    return false;
}

int printScores()
{
    TScoreTable table;
    std::string path;
    if (!readTable(table, path))
        return exitCannotRun;
    int place = 0;
    for (const TScoreEntry& entry : table.Entries())
        std::printf("%d %d %s %s\n", ++place, int(entry.score), entry.when.c_str(),
                    entry.name.c_str());
    return exitDone;
}

// "1" .. "10"; 0 for anything else.
int placeNumber(std::string_view text)
{
    if (text.empty() || text.size() > 2 || text[0] == '0')
        return 0;
    int place = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return 0;
        place = place * 10 + (c - '0');
    }
    return place <= int(TScoreTable::places) ? place : 0;
}

// Played in the game's window at the game's pace, once its recording has been checked.
int watchGame(int place)
{
    TScoreTable table;
    std::string path;
    if (!readTable(table, path))
        return exitCannotRun;
    if (std::size_t(place) > table.Entries().size())
    {
        report("no game at place " + std::to_string(place) + " of the score table (it holds " +
               std::to_string(table.Entries().size()) + ")");
        return exitBadInput;
    }
    const TScoreEntry& entry = table.Entries()[std::size_t(place - 1)];
    enterProgramFolder();
    std::string why;
    if (!CheckRecording(entry, why))
    {
        report("the game at place " + std::to_string(place) + " in " + path +
               " is not shown: " + why);
        return exitCannotRun;
    }
    std::int64_t ticks = 0;
    std::int32_t score = 0;
    {
        TDesktopServices desktop;
        TRecordedKeys services(desktop, *entry.recording);
        TRunHooks hooks;
        hooks.afterPass = [&](const TGame& game)
        {
            ++ticks;
            score = game.score;
        };
        RunProgram(services, hooks, StartOf(*entry.recording));
    }
    // Escape may end it sooner; played to its end, it is the game the check played.
    if (ticks == entry.recording->Ticks() && score != entry.score)
    {
        report("the game at place " + std::to_string(place) + " ended on " + std::to_string(score) +
               ", not " + std::to_string(entry.score));
        return exitCannotRun;
    }
    return exitDone;
}

void playGame()
{
    std::string noFolderWhy;
    const std::string folder = tableFolder(noFolderWhy);
    TScoreKeeper keeper(folder, noFolderWhy, report);
    keeper.Load();
    // The services close the display and sound when they go out of scope, before any
    // message main prints, so the desktop is back by then.
    TDesktopServices desktop;
    TKeyTap services(desktop);
    TScoreRecorder recorder(keeper, services, loginName(), localMinute);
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
        return printScores();
    if (first == "--watch" && argc <= 3)
    {
        const int place = argc == 3 ? placeNumber(argv[2]) : 1;
        if (place == 0)
        {
            std::fprintf(stderr, "quorveldan: --watch takes a place from 1 to 10, not '%s'\n%s",
                         argv[2], usage);
            return exitBadInput;
        }
        return run([place] { return watchGame(place); });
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
        []
        {
            playGame();
            return exitDone;
        });
}
