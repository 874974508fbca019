// platform/frame_timer.h
// The game's tick: a thread of its own posts a tick every trunc(1000 / rate) ms on fixed
// deadlines (start + n * period), so it does not drift and a late tick is made up at once. A
// posted tick is counted only when the game thread handles its messages (deliver()), which
// the key operations and wait() do.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class TFrameTimer
{
public:
    explicit TFrameTimer(int rate);
    ~TFrameTimer();
    TFrameTimer(const TFrameTimer&) = delete;
    TFrameTimer& operator=(const TFrameTimer&) = delete;

    // trunc(1000 / rate), at least 1; a rate below 1 counts as 1.
    static int periodMs(int rate);

    // Counts the ticks posted since the last call. Game thread.
    void deliver();
    // Sleeps (no busy wait) until a tick has been counted since it last returned, then
    // returns how many; returns at once when some already were. Game thread.
    int wait();

private:
    void run();

    int periodMs_;
    std::mutex mutex_;
    std::condition_variable posted_;      // a tick was posted: wakes wait()
    std::condition_variable stopSignal_;  // stopping_ was set: wakes the ticking thread
    int postedTicks_ = 0;                 // guarded by mutex_
    bool stopping_ = false;               // guarded by mutex_
    int countedTicks_ = 0;                // game thread only
    std::thread thread_;
};
