// platform/frame_changes.h
// Which rows of a frame differ from the frame last presented, so a present sends only those.
#pragma once

#include <cstdint>
#include <vector>

// Rows [first, end).
struct TRowSpan
{
    int first = 0;
    int end = 0;

    bool operator==(const TRowSpan&) const = default;
};

class TFrameChanges
{
public:
    TFrameChanges(int width, int height);

    // The spans of rows of frame (width x height, rows packed) that differ from the frame
    // given last time, in order, none empty and none touching another; all rows the first
    // time and after forget(). Remembers frame for the next call.
    const std::vector<TRowSpan>& compare(const std::uint32_t* frame);
    // The screen lost the picture (exposed, remade, resized): the next compare reports every row.
    void forget() { known_ = false; }

private:
    int width_;
    int height_;
    bool known_ = false;
    std::vector<std::uint32_t> last_;  // allocated on first use: no start-up cost
    std::vector<TRowSpan> spans_;
};
