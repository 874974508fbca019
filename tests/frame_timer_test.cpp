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
        now = deadline;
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
