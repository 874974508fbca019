// quorveldan-replay: plays the game from a key script on standard input, with no window, no
// sound device and no clock, and prints every pass as a CSV line.
#include <tools/replay/script.h>
#include <tools/replay/trace.h>

#include <game/run_game.h>

#include <platform/headless/headless_services.h>
#include <platform/png_file.h>
#include <platform/program_folder.h>
#include <platform/virtual_keys.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr int exitBadInput = 2;
constexpr int exitCannotRun = 1;

struct TShot
{
    long long tick;
    std::filesystem::path file;
    bool taken = false;
};

class TUsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

void fail(const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "quorveldan-replay: %s\n", message.c_str());
}

// "--shot TICK:FILE.png", repeatable. Files are made absolute now, before the working
// directory moves to the program's folder.
std::vector<TShot> parseArguments(int argc, char** argv)
{
    std::vector<TShot> shots;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument != "--shot")
            throw TUsageError("unknown argument: " + argument +
                              " (usage: quorveldan-replay [--shot TICK:FILE.png]... < SCRIPT)");
        if (++i == argc)
            throw TUsageError("--shot needs TICK:FILE.png");
        const std::string value = argv[i];
        const auto colon = value.find(':');
        const std::string tick = value.substr(0, colon);
        long long number = 0;
        bool valid = colon != std::string::npos && colon + 1 < value.size() && !tick.empty() &&
                     tick.size() <= 10;
        for (char c : tick)
        {
            valid = valid && c >= '0' && c <= '9';
            number = number * 10 + (c - '0');
        }
        if (!valid || number < 1)
            throw TUsageError("bad --shot: " + value + " (want TICK:FILE.png, TICK from 1)");
        shots.push_back({number, std::filesystem::absolute(value.substr(colon + 1))});
    }
    return shots;
}

void pressKeys(TKeyboard& keyboard, const TTickKeys& keys)
{
    const std::pair<int, bool> held[] = {
        {keyA, keys.left}, {keyZ, keys.z}, {keyUp, keys.up}, {keyDown, keys.down}};
    for (const auto& [key, down] : held)
    {
        if (!down)
            keyboard.release(key);
        else if (keyboard.isKeyDown(key))
            keyboard.repeat(key);
        else
            keyboard.press(key);
    }
    // A press is a tap: counted once, not held.
    for (const auto& [key, pressed] : {std::pair{keySpace, keys.space}, {keyEscape, keys.escape}})
    {
        if (pressed)
            keyboard.tap(key);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<TShot> shots;
    try
    {
        shots = parseArguments(argc, argv);
    }
    catch (const TUsageError& e)
    {
        fail(e.what());
        return exitBadInput;
    }

    try
    {
        enterProgramFolder();
    }
    catch (const TStartupError& e)
    {
        fail(e.what());
        return exitCannotRun;
    }

    std::ios::sync_with_stdio(false);
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    TScript script(std::cin);
    THeadlessServices services;
    services.beginPass = [&script](TKeyboard& keyboard)
    {
        TTickKeys keys;
        if (!script.next(keys))
            return false;
        pressKeys(keyboard, keys);
        return true;
    };
    std::string shotError;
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

    std::puts(traceHeader);
    try
    {
        RunProgram(
            services, [&services](const TGame& game)
            { std::puts(TraceLine(services.pass(), game, services.takePlayedSounds()).c_str()); });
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
    std::fflush(stdout);
    return 0;
}
