#include <platform/frame_timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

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

// Only a lower bound on time, which a busy machine cannot break: the first tick is due one
// period after the timer starts, which is after it was created.
TEST(FrameTimer, WaitSleepsUntilATick)
{
    const auto before = std::chrono::steady_clock::now();
    TFrameTimer timer(4);
    EXPECT_GE(timer.wait(), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 250ms);
}

// The game's 50 ms of work against a 16 ms tick, with room for a loaded machine: 250 ms ticks
// and 625 ms of work put both due ticks and the next one 125 ms away from the wake-up.
TEST(FrameTimer, LateWaitReturnsTheMissedTicksAtOnce)
{
    for (bool deliverFirst : {false, true})
    {
        SCOPED_TRACE(deliverFirst ? "counted by a key operation first" : "counted by the wait");
        TFrameTimer timer(4);
        timer.wait();
        std::this_thread::sleep_for(625ms);
        if (deliverFirst)
            timer.deliver();
        EXPECT_EQ(timer.wait(), 2);
    }
}
