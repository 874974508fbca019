/*
 * The constructor starts a thread that adds to postedTicks_ under mutex_ at each deadline.
 * deliver() and wait() on the game thread fold those ticks into countedTicks_, and the destructor
 * sets stopping_, wakes the thread and joins it.
 */
#include <platform/frame_timer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

// thread_ is declared last, so it starts only after the mutex, condition variables and counters
// exist.
TFrameTimer::TFrameTimer(int rate) : periodMs_(periodMs(rate)), thread_(&TFrameTimer::run, this) {}

TFrameTimer::~TFrameTimer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_one();
    thread_.join();
}

int TFrameTimer::periodMs(int rate)
{
    // A rate of 60 gives 1000 / 60 = 16 ms. A rate of 2000 gives 0, which is raised to 1.
    return std::max(1, 1000 / std::max(1, rate));
}

void TFrameTimer::deliver()
{
    std::lock_guard lock(mutex_);
    countedTicks_ += postedTicks_;
    postedTicks_ = 0;
}

int TFrameTimer::wait()
{
    std::unique_lock lock(mutex_);
    // Posted but undelivered ticks also end the wait, and they are returned in the same sum.
    posted_.wait(lock, [this] { return countedTicks_ + postedTicks_ > 0; });
    const int ticks = countedTicks_ + postedTicks_;
    countedTicks_ = 0;
    postedTicks_ = 0;
    return ticks;
}

void TFrameTimer::run()
{
    const std::chrono::milliseconds period(periodMs_);
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    // Waiting on the stop signal rather than sleeping lets the destructor end us mid-period.
    for (std::int64_t n = 1;; ++n)
    {
        // Deadlines are counted from start, so a late wake still aims at the next fixed deadline.
        // If several deadlines have already passed, each loop turn posts one tick without waiting.
        if (stopSignal_.wait_until(lock, start + n * period, [this] { return stopping_; }))
            return;
        ++postedTicks_;
        posted_.notify_one();
    }
}
