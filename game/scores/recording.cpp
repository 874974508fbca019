/*
 * Append run-length codes ticks as they come, joining equal keys into the last run, and the cursor
 * hands them back one tick at a time by counting ticks given within its current run.
 */
#include <game/scores/recording.h>

bool TRecording::Append(std::uint8_t keys, std::int64_t ticks)
{
    // The bound is written as a subtraction so that ticks_ plus ticks cannot overflow.
    if (ticks < 1 || ticks > maxTicks - ticks_)
        return false;
    if (!runs_.empty() && runs_.back().keys == keys)
        runs_.back().ticks += ticks;
    else if (runs_.size() < maxRuns)
        runs_.push_back({ticks, keys});
    else
        return false;
    ticks_ += ticks;
    return true;
}

bool TRecordingCursor::Next(std::uint8_t& keys)
{
    const std::vector<TKeyRun>& runs = recording_.Runs();
    while (run_ < runs.size() && given_ == runs[run_].ticks)
    {
        ++run_;
        given_ = 0;
    }
    if (run_ == runs.size())
        return false;
    ++given_;
    keys = runs[run_].keys;
    return true;
}
