// A long game of pseudo-random keys on the replay's headless services: every real of the
// record stays finite and the heap does not grow once the game has warmed up.
#include <game/run_game.h>

#include <platform/headless/headless_services.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{

constexpr long long defaultTicks = 1000000;
constexpr long long warmUpTicks = 100000;

long long ticksToRun()
{
    const char* text = std::getenv("QUORVELDAN_SOAK_TICKS");
    return text ? std::atoll(text) : defaultTicks;
}

// Bytes the program holds on the heap now (the sanitizer's allocator keeps its own count).
long long heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

long long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:")
        {
            long long kib = 0;
            status >> kib;
            return kib;
        }
    return -1;
}

bool finite(const TGame& game)
{
    for (float value :
         {game.leftY, game.rightY, game.ballX, game.ballY, game.ballSpeed, game.scrollY})
        if (!std::isfinite(value))
            return false;
    return true;
}

}  // namespace

TEST(Soak, MillionTicksOfRandomKeys)
{
    const long long ticks = ticksToRun();
    ASSERT_GT(ticks, warmUpTicks);
    std::filesystem::current_path(QUORVELDAN_BUILD_DIR);

    THeadlessServices services;
    std::mt19937 random(20261215);  // fixed: every run plays the same game
    long long pass = 0;
    long long holdLeft = 0;
    bool held[4] = {};
    const int heldKeys[4] = {keyA, keyZ, keyUp, keyDown};
    services.beginPass = [&](TKeyboard& keyboard)
    {
        if (pass == ticks)
            return false;
        ++pass;
        if (holdLeft-- <= 0)
        {
            // New keys every 2 to 60 ticks; Up and A a little more often, so the bar climbs.
            holdLeft = 2 + random() % 59;
            for (int i = 0; i < 4; ++i)
                held[i] = random() % 100 < (i % 2 == 0 ? 45 : 30);
        }
        for (int i = 0; i < 4; ++i)
            keyboard.setHeld(heldKeys[i], held[i]);
        if (random() % 400 == 0)
            keyboard.tap(keySpace);
        return true;
    };

    long long nonFinitePasses = 0, games = 0, drops = 0;
    const THoleList* field = nullptr;  // every game builds a new one
    long long heapAfterWarmUp = 0;
    const auto started = std::chrono::steady_clock::now();
    TRunHooks hooks;
    hooks.afterPass = [&](const TGame& game)
    {
        nonFinitePasses += !finite(game);
        games += game.holes.get() != field;
        field = game.holes.get();
        drops += game.sinkTimer == 14;
        services.takePlayedSounds();
        if (services.pass() == warmUpTicks)
            heapAfterWarmUp = heapInUse();
    };
    RunProgram(services, hooks);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long long heapGrowth = heapInUse() - heapAfterWarmUp;

    std::printf(
        "soak: %lld ticks in %.1f s (%.0f ticks/s), %lld drops, %lld games, peak resident %lld KiB, "
        "heap growth after %lld ticks: %lld bytes\n",
        pass, seconds, double(pass) / seconds, drops, games, peakResidentKiB(), warmUpTicks,
        heapGrowth);
    EXPECT_EQ(pass, ticks);
    EXPECT_EQ(nonFinitePasses, 0);
    EXPECT_GT(drops, ticks / 10000);  // the keys really did play, lose and restart
    EXPECT_GT(games, 1);
    EXPECT_LT(heapGrowth, 64 * 1024);
}
