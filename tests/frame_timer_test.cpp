#include <platform/services/frame_timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{

constexpr std::int64_t ms = 1'000'000;  // in the clock's nanoseconds

// Time moves only when the timer sleeps or the test says so; every sleep is recorded.
class TFakeClock : public TFrameTimer::TClock
{
public:
    std::int64_t now = 5'000 * ms;     // a monotonic clock does not start at 0
    int signalsDuringSleep = 0;        // the next sleeps that end halfway, as a signal ends them
    std::int64_t lateWake = 0;         // how far past its deadline a whole sleep wakes
    std::vector<std::int64_t> sleeps;  // the deadlines asked for

    std::int64_t nowNs() override { return now; }
    void sleepUntilNs(std::int64_t deadline) override
    {
        sleeps.push_back(deadline);
        if (deadline <= now)
            return;
        if (signalsDuringSleep > 0)
        {
            --signalsDuringSleep;
            now += (deadline - now) / 2;
            return;
        }
        now = deadline + lateWake;
    }
};

}  // namespace

TEST(FrameTimer, PeriodIsTruncatedMilliseconds)
{
    struct Case
    {
        int rate, wantMs;
    };
    const Case cases[] = {
        {60, 16}, {1, 1000}, {3, 333}, {1000, 1}, {5000, 1}, {0, 1000}, {-60, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(TFrameTimer::periodMs(c.rate), c.wantMs);
    }
}

// A frame's work does not push the next tick back: the deadlines stay start + n * 16 ms.
TEST(FrameTimer, TicksFallOnFixedDeadlines)
{
    TFakeClock clock;
    const std::int64_t start = clock.now;
    TFrameTimer timer(60, clock);
    EXPECT_EQ(timer.wait(), 1);
    EXPECT_EQ(clock.now, start + 16 * ms);
    clock.now += 5 * ms;  // the frame's work
    EXPECT_EQ(timer.wait(), 1);
    EXPECT_EQ(clock.now, start + 32 * ms);
    EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{start + 16 * ms, start + 32 * ms}));
}

// A game 50 ms late against a 16 ms tick gets the missed ticks at once, without sleeping,
// and then the next deadline as ever; a deadline reached exactly counts as passed.
TEST(FrameTimer, LateWaitReturnsTheMissedTicksAtOnce)
{
    TFakeClock clock;
    const std::int64_t start = clock.now;
    TFrameTimer timer(60, clock);
    EXPECT_EQ(timer.wait(), 1);
    clock.now += 50 * ms;  // 66 ms: ticks 2 to 4 are due
    EXPECT_EQ(timer.wait(), 3);
    EXPECT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(timer.wait(), 1);
    EXPECT_EQ(clock.now, start + 80 * ms);
    clock.now = start + 112 * ms;  // exactly on tick 7
    EXPECT_EQ(timer.wait(), 2);
    EXPECT_EQ(clock.sleeps.size(), 2u);
}

// A signal ends the sleep early (SIGINT is the game's Escape): the timer sleeps again to the
// same deadline instead of returning without a tick.
TEST(FrameTimer, SleepEndedEarlyIsResumed)
{
    TFakeClock clock;
    const std::int64_t start = clock.now;
    TFrameTimer timer(60, clock);
    clock.signalsDuringSleep = 2;
    EXPECT_EQ(timer.wait(), 1);
    EXPECT_EQ(clock.now, start + 16 * ms);
    EXPECT_EQ(clock.sleeps, std::vector<std::int64_t>(3, start + 16 * ms));
}

// The game's pass: the tick, then 2 ms more. claim() and sleepPastMs() wake at the same
// moments as wait() and a sleep after it, late passes and a sleep woken late included, with
// one sleep a tick instead of two.
TEST(FrameTimer, ClaimedTickAndSleepWakeOnceWhereWaitAndSleepWakeTwice)
{
    struct Pass
    {
        std::int64_t work, lateWake;
    };
    // The work before each pass, and how late its sleep to the tick wakes.
    const Pass passes[] = {{5 * ms, 0},       {0, 0},     {30 * ms, 0}, {50 * ms, 0}, {1 * ms, 0},
                           {1 * ms, 20 * ms}, {1 * ms, 0}};
    TFakeClock waiting, claiming;
    TFrameTimer waitTimer(60, waiting), claimTimer(60, claiming);
    for (const Pass& pass : passes)
    {
        waiting.now += pass.work;
        claiming.now += pass.work;
        waiting.lateWake = claiming.lateWake = pass.lateWake;
        waitTimer.wait();
        waiting.lateWake = 0;
        waiting.sleepUntilNs(waiting.now + 2 * ms);
        claimTimer.claim();
        claimTimer.sleepPastMs(2);
        claiming.lateWake = 0;
        EXPECT_EQ(claiming.now, waiting.now);
    }
    // The passes after 30 ms and 50 ms of work found their tick come already: one sleep each,
    // in both. The late wake-up counted the tick it overslept, so the last pass sleeps.
    EXPECT_EQ(waiting.sleeps.size(), 2 * std::size(passes) - 2);
    EXPECT_EQ(claiming.sleeps.size(), std::size(passes));
}

// A claimed tick is slept to before anything else: by keepTime(), or by the next claim, which
// then claims the tick after it; a signal does not cut the sleep short.
TEST(FrameTimer, OwedSleepIsPaidFirst)
{
    TFakeClock clock;
    const std::int64_t start = clock.now;
    TFrameTimer timer(60, clock);
    EXPECT_EQ(timer.claim(), 1);
    EXPECT_EQ(clock.now, start);
    EXPECT_EQ(timer.claim(), 1);
    EXPECT_EQ(clock.now, start + 16 * ms);
    clock.signalsDuringSleep = 1;
    timer.keepTime();
    EXPECT_EQ(clock.now, start + 32 * ms);
    timer.keepTime();  // owes nothing now
    timer.sleepPastMs(0);
    EXPECT_EQ(clock.sleeps,
              (std::vector<std::int64_t>{start + 16 * ms, start + 32 * ms, start + 32 * ms}));
    timer.sleepPastMs(3);  // owing nothing: 3 ms from now
    EXPECT_EQ(clock.now, start + 35 * ms);
    EXPECT_EQ(timer.wait(), 1);
    EXPECT_EQ(clock.now, start + 48 * ms);
}

// The real clock, with only bounds a loaded machine cannot break: the first tick is due one
// period after the timer was made, and 625 ms of work against 250 ms ticks puts both due
// ticks and the next one 125 ms away from the wake-up.
TEST(FrameTimer, MonotonicClockSleepsAndCounts)
{
    const auto before = std::chrono::steady_clock::now();
    TFrameTimer timer(4);
    EXPECT_EQ(timer.wait(), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 250ms);
    std::this_thread::sleep_for(625ms);
    EXPECT_EQ(timer.wait(), 2);
}
