// platform/frame_changes.cpp
#include <platform/frame_changes.h>

#include <cstddef>
#include <cstring>

TFrameChanges::TFrameChanges(int width, int height) : width_(width), height_(height) {}

const std::vector<TRowSpan>& TFrameChanges::compare(const std::uint32_t* frame)
{
    // Bytes in one packed row, used for both the compare and the copy.
    const std::size_t rowBytes = std::size_t(width_) * sizeof *frame;
    spans_.clear();
    // On the first call or after forget(), the whole frame becomes last_ and one span covers every
    // row. A height of 0 gives no span.
    if (!known_)
    {
        last_.assign(frame, frame + std::size_t(width_) * std::size_t(height_));
        known_ = true;
        if (height_ > 0)
            spans_.push_back({0, height_});
        return spans_;
    }
    for (int y = 0; y < height_; ++y)
    {
        const std::uint32_t* now = frame + std::size_t(y) * std::size_t(width_);
        std::uint32_t* before = last_.data() + std::size_t(y) * std::size_t(width_);
        // An unchanged row is skipped. A changed row is copied into last_, so the next call
        // compares against it.
        if (std::memcmp(now, before, rowBytes) == 0)
            continue;
        std::memcpy(before, now, rowBytes);
        // A changed row right after the last span extends that span, so rows 3, 4 and 6 give [3,5)
        // and [6,7).
        if (!spans_.empty() && spans_.back().end == y)
            ++spans_.back().end;
        else
            spans_.push_back({y, y + 1});
    }
    return spans_;
}
