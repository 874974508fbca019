/*
 * Counts game ticks as whole periods passed since construction, on a clock that defaults to
 * CLOCK_MONOTONIC. wait() sleeps to the next deadline. claim() instead counts that deadline at
 * once and sets owing_, which keepTime() or sleepPastMs() later clear by sleeping to it, plus any
 * extra, in one wake-up. countedTicks_ only ever grows.
 */
#include <platform/services/frame_timer.h>

#include <algorithm>
#include <ctime>

namespace
{

constexpr std::int64_t nsPerMs = 1'000'000;
constexpr std::int64_t nsPerSecond = 1'000'000'000;

class TMonotonicClock : public TFrameTimer::TClock
{
public:
    std::int64_t nowNs() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return std::int64_t(now.tv_sec) * nsPerSecond + now.tv_nsec;
    }

    // An absolute deadline, so a thread preempted before it sleeps still wakes on time.
    // Interrupted by a signal, it returns early (SA_RESTART never restarts this call).
    void sleepUntilNs(std::int64_t deadlineNs) override
    {
        const timespec deadline{time_t(deadlineNs / nsPerSecond), long(deadlineNs % nsPerSecond)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }
};

TMonotonicClock systemClock;

}  // namespace

TFrameTimer::TClock& TFrameTimer::monotonicClock()
{
    return systemClock;
}

TFrameTimer::TFrameTimer(int rate) : TFrameTimer(rate, monotonicClock()) {}

TFrameTimer::TFrameTimer(int rate, TClock& clock)
    : clock_(clock), periodNs_(periodMs(rate) * nsPerMs), startNs_(clock.nowNs())
{
}

int TFrameTimer::periodMs(int rate)
{
    // For example, a rate of 60 gives 16 ms, 2000 gives 0 and so 1 ms, and 0 or less gives 1000
    // ms.
    return std::max(1, 1000 / std::max(1, rate));
}

int TFrameTimer::wait()
{
    for (;;)
    {
        // Integer division: 33 ms into a 16 ms period gives 2 deadlines passed.
        const std::int64_t passed = (clock_.nowNs() - startNs_) / periodNs_;
        if (passed > countedTicks_)
        {
            const int ticks = int(passed - countedTicks_);
            countedTicks_ = passed;
            return ticks;
        }
        // The sleep may end early, so the loop checks the clock again.
        clock_.sleepUntilNs(startNs_ + (countedTicks_ + 1) * periodNs_);
    }
}

int TFrameTimer::claim()
{
    // A debt from an earlier claim is paid first, so two claims in a row cannot both skip their
    // sleep.
    keepTime();
    const std::int64_t passed = (clock_.nowNs() - startNs_) / periodNs_;
    if (passed > countedTicks_)
    {
        const int ticks = int(passed - countedTicks_);
        countedTicks_ = passed;
        return ticks;
    }
    // The next deadline is counted before it has come; the sleep to it is owed.
    ++countedTicks_;
    owing_ = true;
    return 1;
}

void TFrameTimer::sleepPastMs(int ms)
{
    const std::int64_t extraNs = std::max(ms, 0) * nsPerMs;
    if (!owing_)
    {
        if (extraNs > 0)
        {
            const std::int64_t deadline = clock_.nowNs() + extraNs;
            // With no debt this is a plain sleep of ms, repeated when it ends early.
            while (clock_.nowNs() < deadline)
                clock_.sleepUntilNs(deadline);
        }
        return;
    }
    // lateNs is the extra time, so waking at the intended moment counts no more deadlines than the
    // claimed one.
    sleepUntil(startNs_ + countedTicks_ * periodNs_ + extraNs, extraNs);
}

void TFrameTimer::keepTime()
{
    if (owing_)
        sleepUntil(startNs_ + countedTicks_ * periodNs_, 0);
}

void TFrameTimer::sleepUntil(std::int64_t deadlineNs, std::int64_t lateNs)
{
    owing_ = false;
    std::int64_t now = clock_.nowNs();
    while (now < deadlineNs)
    {
        clock_.sleepUntilNs(deadlineNs);
        now = clock_.nowNs();
    }
    // For example, with a 16 ms period, tick 5 claimed (80 ms), 10 ms extra and a wake at 120 ms:
    // (120 - 10) / 16 = 6, so the late tick 6 is counted.
    countedTicks_ = std::max(countedTicks_, (now - lateNs - startNs_) / periodNs_);
}
