// platform/services/frame_timer.h
// The game's tick, read off the clock: deadlines fall every trunc(1000 / rate) ms from the
// timer's creation (start + n * period), so it does not drift and a late game gets the ticks
// it missed counted at once. No thread of its own: wait() sleeps the calling thread until the
// next deadline. Game thread.
//
// A caller that sleeps a little more after each tick (the game's loop) can have both sleeps
// in one: claim() counts the next tick at once and leaves the sleep until it owed, and
// sleepPastMs() pays it and the extra time with one wake-up.
#pragma once

#include <cstdint>

class TFrameTimer
{
public:
    // Monotonic time in nanoseconds and an absolute sleep on it. sleepUntilNs may return
    // early (a signal): the timer looks at the clock again.
    class TClock
    {
    public:
        virtual ~TClock() = default;
        virtual std::int64_t nowNs() = 0;
        virtual void sleepUntilNs(std::int64_t deadlineNs) = 0;
    };

    // CLOCK_MONOTONIC, the clock the timer keeps when given none.
    static TClock& monotonicClock();

    // On CLOCK_MONOTONIC.
    explicit TFrameTimer(int rate);
    // On clock, which must outlive the timer.
    TFrameTimer(int rate, TClock& clock);

    // trunc(1000 / rate), at least 1; a rate below 1 counts as 1.
    static int periodMs(int rate);

    // Sleeps (no busy wait) until a deadline has passed since it last returned, then returns
    // how many have (1 or more); returns at once when some already have.
    int wait();
    // As wait(), but where no deadline has passed yet, counts the next one as come and returns
    // 1 without sleeping: the sleep until that deadline is owed until sleepPastMs() or
    // keepTime().
    int claim();
    // Sleeps until ms after the owed deadline or, owing none, ms from now; 0 or less pays only
    // what is owed.
    void sleepPastMs(int ms);
    // Sleeps until the owed deadline, if any.
    void keepTime();

private:
    // Sleeps until deadline, again after a sleep that ended early. A wake-up later than that
    // is taken as late at the tick: the deadlines passed by the wake-up less lateNs are counted
    // with the claimed one, as wait() would have counted them on so late a wake-up.
    void sleepUntil(std::int64_t deadlineNs, std::int64_t lateNs);

    TClock& clock_;
    std::int64_t periodNs_;
    std::int64_t startNs_;
    std::int64_t countedTicks_ = 0;  // deadlines since start that wait() has returned
    bool owing_ = false;             // claim() counted a deadline not yet slept to
};
