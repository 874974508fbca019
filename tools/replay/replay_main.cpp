// quorveldan-replay: plays the game from a key script on standard input, or a game of the
// score table from its recording, with no window, no sound device and no clock, and prints
// every pass as a CSV line.
#include <tools/replay/script.h>
#include <tools/replay/trace.h>

#include <game/run_game.h>
#include <game/scores/recorded_keys.h>
#include <game/scores/recording_check.h>
#include <game/scores/score_keeper.h>

#include <platform/decimal.h>
#include <platform/exit_status.h>
#include <platform/headless/headless_services.h>
#include <platform/png_file.h>
#include <platform/program_folder.h>
#include <platform/virtual_keys.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

// One screenshot request: the canvas presented at pass tick is written to file. taken is set when
// that pass is presented, and is checked after the run to report a tick the script never reached.
struct TShot
{
    long long tick;
    std::filesystem::path file;
    bool taken = false;
};

// --recording PLACE:FILE
struct TRecordingChoice
{
    // The place is 1-based. It is bounded by TScoreTable::places while parsing, and by the table's
    // actual entry count once the table is read.
    int place;
    std::filesystem::path table;
};

struct TArguments
{
    std::vector<TShot> shots;
    std::optional<TRecordingChoice> recording;
};

constexpr const char* usage =
    "usage: quorveldan-replay [--shot TICK:FILE.png]... [--recording PLACE:SCORES] [< SCRIPT]";

class TUsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Flushes the buffered trace lines first, so output already produced comes before the error
// message when both streams go to the same place.
void fail(const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "quorveldan-replay: %s\n", message.c_str());
}

// "NUMBER:REST" with NUMBER a whole number from 1 to highest; false for anything else.
bool splitNumbered(const std::string& value, long long highest, long long& number,
                   std::string& rest)
{
    // Splits at the first colon, so "3:C:/s.dat" gives 3 and "C:/s.dat". "5:" is refused because
    // its rest is empty, and "0:x.png" is refused because readDecimal requires at least 1.
    const auto colon = value.find(':');
    if (colon == std::string::npos || colon + 1 == value.size())
        return false;
    const std::optional<std::int64_t> read = readDecimal(value.substr(0, colon), 1, highest);
    if (!read)
        return false;
    number = *read;
    rest = value.substr(colon + 1);
    return true;
}

// "--shot TICK:FILE.png", repeatable, and "--recording PLACE:SCORES". Files are made
// absolute now, before the working directory moves to the program's folder.
TArguments parseArguments(int argc, char** argv)
{
    TArguments arguments;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument != "--shot" && argument != "--recording")
            throw TUsageError("unknown argument: " + argument + " (" + usage + ")");
        // Each flag consumes the next argument as its value, and a flag at the end of the list has
        // none.
        if (++i == argc)
            throw TUsageError(
                argument + (argument == "--shot" ? " needs TICK:FILE.png" : " needs PLACE:SCORES"));
        const std::string value = argv[i];
        long long number = 0;
        std::string file;
        if (argument == "--shot")
        {
            if (!splitNumbered(value, 9999999999, number, file))
                throw TUsageError("bad --shot: " + value + " (want TICK:FILE.png, TICK from 1)");
            arguments.shots.push_back({number, std::filesystem::absolute(file)});
            continue;
        }
        // A second --recording is refused with the same message as a malformed one.
        if (arguments.recording || !splitNumbered(value, TScoreTable::places, number, file))
            throw TUsageError("bad --recording: " + value +
                              " (want one PLACE:SCORES, PLACE from 1 to 10)");
        // The number fits in an int because it was bounded by TScoreTable::places.
        arguments.recording = TRecordingChoice{int(number), std::filesystem::absolute(file)};
    }
    return arguments;
}

// The recorded game at the chosen place, checked to be the one entered there. Throws
// TStartupError with what is wrong.
TScoreEntry recordedGame(const TRecordingChoice& choice)
{
    TScoreTable table;
    std::string why;
    const std::string path = choice.table.string();
    if (!ReadScoreTable(path, table, why))
        throw TStartupError(path + ": " + why);
    // With 3 entries, place 4 is refused here; place 3 reads index 2.
    if (std::size_t(choice.place) > table.Entries().size())
        throw TStartupError(path + ": no game at place " + std::to_string(choice.place) +
                            " (the table holds " + std::to_string(table.Entries().size()) + ")");
    TScoreEntry entry = table.Entries()[std::size_t(choice.place - 1)];
    // The check runs with its own headless services, whose beginPass always returns true, so it
    // never draws keys from the script on standard input.
    THeadlessServices headless;
    headless.beginPass = [](TKeyboard&) { return true; };
    if (!CheckRecording(headless, entry, why))
        throw TStartupError(path + ": the game at place " + std::to_string(choice.place) +
                            " is refused: " + why);
    return entry;
}

void pressKeys(TKeyboard& keyboard, const TTickKeys& keys)
{
    // Every held key is set on every pass, either down or up, so a key that a line leaves out is
    // released.
    const std::pair<int, bool> held[] = {
        {keyA, keys.a}, {keyZ, keys.z}, {keyUp, keys.up}, {keyDown, keys.down}};
    for (const auto& [key, down] : held)
        keyboard.setHeld(key, down);
    // A press is a tap: counted once, not held.
    for (const auto& [key, pressed] : {std::pair{keySpace, keys.space}, {keyEscape, keys.escape}})
    {
        // Space and Escape are tapped only when present, and TScript::next keeps them on a line's
        // first tick only.
        if (pressed)
            keyboard.tap(key);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Arguments are parsed in their own try block, so usage errors return exitBadInput before the
    // working directory changes.
    std::vector<TShot> shots;
    std::optional<TRecordingChoice> choice;
    try
    {
        TArguments arguments = parseArguments(argc, argv);
        shots = std::move(arguments.shots);
        choice = arguments.recording;
    }
    catch (const TUsageError& e)
    {
        fail(e.what());
        return exitBadInput;
    }

    std::optional<TScoreEntry> recorded;
    try
    {
        // The directory moves only after parsing has made the shot and table paths absolute, so
        // relative paths still name files in the caller's directory.
        enterProgramFolder();
        if (choice)
            recorded = recordedGame(*choice);
    }
    catch (const TStartupError& e)
    {
        fail(e.what());
        return exitCannotRun;
    }

    std::ios::sync_with_stdio(false);
    // The buffer is static so that it outlives every write to stdout up to program exit; full
    // buffering with 64 KiB avoids a write for each trace line.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    TScript script(std::cin);
    THeadlessServices services;
    // Returns false once the script has no more ticks. A TScriptError from a bad line leaves this
    // lambda and is caught around RunProgram.
    services.beginPass = [&script](TKeyboard& keyboard)
    {
        TTickKeys keys;
        if (!script.next(keys))
            return false;
        pressKeys(keyboard, keys);
        return true;
    };
    // A recorded game gives its keys itself; standard input is not read.
    std::optional<TRecordedKeys> recordedKeys;
    std::optional<TGameStart> start;
    if (recorded)
    {
        // The script's lambda is replaced, so the script never reads standard input when a
        // recording is replayed.
        services.beginPass = [](TKeyboard&) { return true; };
        recordedKeys.emplace(services, *recorded->recording);
        start = StartOf(*recorded->recording);
    }
    // The game runs through recordedKeys when a recording was chosen and through services
    // otherwise. The hooks still read the pass count and sounds from services.
    TServices& gameServices = recordedKeys ? static_cast<TServices&>(*recordedKeys) : services;
    std::string shotError;
    // Every shot whose tick matches the pass is written, including duplicates. Only the first
    // write failure is kept. A shot is marked taken even when its write failed, so that it is not
    // also reported as never reached.
    services.onPresent = [&shots, &shotError](const TCanvas& canvas, long long pass)
    {
        for (TShot& shot : shots)
        {
            if (shot.tick != pass)
                continue;
            std::string why;
            if (!writePng(shot.file.string(), canvas.width(), canvas.height(), canvas.pixels(),
                          false, why) &&
                shotError.empty())
                shotError = "cannot write " + shot.file.string() + ": " + why;
            shot.taken = true;
        }
    };

    // The header is printed before the run, so it comes ahead of every pass line.
    std::puts(traceHeader);
    try
    {
        TRunHooks hooks;
        // Prints one line per pass, carrying the sounds taken from services since the previous
        // pass.
        hooks.afterPass = [&services](const TGame& game)
        { std::puts(TraceLine(services.pass(), game, services.takePlayedSounds()).c_str()); };
        RunProgram(gameServices, hooks, start);
    }
    catch (const TStartupError& e)
    {
        fail(e.what());
        return exitCannotRun;
    }
    catch (const TScriptError& e)
    {
        fail(e.what());
        return exitBadInput;
    }

    // A failed PNG write is reported before any unreached tick, and either one returns
    // exitCannotRun even though the trace itself completed.
    if (!shotError.empty())
    {
        fail(shotError);
        return exitCannotRun;
    }
    for (const TShot& shot : shots)
    {
        if (!shot.taken)
        {
            fail("--shot " + std::to_string(shot.tick) + ": the script never reaches tick " +
                 std::to_string(shot.tick));
            return exitCannotRun;
        }
    }
    // The static buffer may still hold the last lines, and this flush writes them out.
    std::fflush(stdout);
    return exitDone;
}
