// platform/canvas/draw_list.cpp
#include <platform/canvas/draw_list.h>

#include <algorithm>
#include <bit>

namespace
{

// Bit for bit: the same float always rasterises the same, while == would take -0 for 0 and
// never match a NaN.
bool same(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The font is compared by the call's serial number.
bool samePen(const TPen& a, const TPen& b)
{
    return a.colour == b.colour && a.mode == b.mode && same(a.scaleX, b.scaleX) &&
           same(a.scaleY, b.scaleY) && same(a.lineWidth, b.lineWidth);
}

}  // namespace

void TDrawList::clear(std::uint32_t colour)
{
    reset();
    cleared_ = true;
    clearColour_ = colour;
}

void TDrawList::reset()
{
    cleared_ = false;
    calls_.clear();
    rows_.clear();
    boxes_.clear();
    boxEnds_.clear();
    texts_.clear();
}

void TDrawList::add(const TDrawCall& call, std::string_view text)
{
    TDrawCall& added = calls_.emplace_back(call);
    // Every call's text lives in the list's one string at its own offset and length; append()
    // rebases these offsets.
    added.textStart = std::uint32_t(texts_.size());
    added.textSize = std::uint32_t(text.size());
    texts_.append(text);
}

std::string_view TDrawList::text(const TDrawCall& call) const
{
    return std::string_view(texts_).substr(call.textStart, call.textSize);
}

void TDrawList::draw(std::uint32_t* pixels, int width, int height)
{
    drawOn(pixels, width, height, nullptr);
}

void TDrawList::draw(std::uint32_t* pixels, int width, int height, const TDrawList& shown)
{
    drawOn(pixels, width, height, &shown);
}

void TDrawList::drawOn(std::uint32_t* pixels, int width, int height, const TDrawList* shown)
{
    const TFrame whole{pixels, width, height};
    // This holds only when the pixels really show shown drawn: its boxes are then the only pixels
    // not in the clear colour, so refilling them restores the clear without touching the rest.
    if (cleared_ && shown && shown->cleared_ && shown->clearColour_ == clearColour_)
    {
        for (const TWrittenBox& box : shown->boxes_)
            rasterFillBox(whole, box, clearColour_);
    }
    else if (cleared_)
        rasterFill(whole, clearColour_);
    // Where each call writes is learnt again on every draw: one row span and one box end per call,
    // in call order.
    rows_.clear();
    rows_.reserve(calls_.size());
    boxes_.clear();
    boxEnds_.clear();
    boxEnds_.reserve(calls_.size());
    for (const TDrawCall& call : calls_)
    {
        // Each raster call appends the boxes it wrote to boxes_ through the frame.
        const TFrame frame{pixels, width, height, &boxes_};
        switch (call.shape)
        {
        case TShape::line: rasterLine(frame, call.pen, call.x, call.y, call.w, call.h); break;
        case TShape::oval: rasterOval(frame, call.pen, call.x, call.y, call.w, call.h); break;
        case TShape::rect: rasterRect(frame, call.pen, call.x, call.y, call.w, call.h); break;
        case TShape::image: rasterImage(frame, call.pen, call.image, call.x, call.y); break;
        case TShape::text: rasterText(frame, call.pen, text(call), call.x, call.y); break;
        }
        frame.finish();
        // A call that wrote nothing, such as one clipped wholly off the frame, stores an empty
        // span so rows_ keeps one entry per call.
        rows_.push_back(frame.touched.first < frame.touched.end ? frame.touched : TRowSpan{});
        boxEnds_.push_back(boxes_.size());
    }
}

void TDrawList::append(const TDrawList& more)
{
    // more's text offsets and box ends index its own string and boxes, so each is shifted by what
    // this list already holds. The box ends are shifted before more's boxes are inserted, while
    // boxes_.size() still counts only this list's.
    const auto textBase = std::uint32_t(texts_.size());
    for (TDrawCall call : more.calls_)
    {
        call.textStart += textBase;
        calls_.push_back(call);
    }
    rows_.insert(rows_.end(), more.rows_.begin(), more.rows_.end());
    for (const std::size_t end : more.boxEnds_)
        boxEnds_.push_back(boxes_.size() + end);
    boxes_.insert(boxes_.end(), more.boxes_.begin(), more.boxes_.end());
    texts_ += more.texts_;
}

bool TDrawList::sameCall(std::size_t i, const TDrawList& other, std::size_t j) const
{
    const TDrawCall& a = calls_[i];
    const TDrawCall& b = other.calls_[j];
    // The image is compared by serial, not address, and the text by contents, as the two lists
    // keep it at different offsets.
    return a.shape == b.shape && samePen(a.pen, b.pen) && same(a.x, b.x) && same(a.y, b.y) &&
           same(a.w, b.w) && same(a.h, b.h) && a.imageSerial == b.imageSerial &&
           a.fontSerial == b.fontSerial && text(a) == other.text(b);
}

bool TDrawList::sameFrame(const TDrawList& other) const
{
    // Comparing the whole texts first rejects most differing frames without walking the calls.
    if (!cleared_ || !other.cleared_ || clearColour_ != other.clearColour_ ||
        calls_.size() != other.calls_.size() || texts_ != other.texts_)
        return false;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!sameCall(i, other, i))
            return false;
    return true;
}

void TDrawList::markCall(std::size_t i, TChangeMap& changes) const
{
    // Call i's boxes run from the previous call's box end to its own, so the list must have been
    // drawn first.
    const std::size_t first = i == 0 ? 0 : boxEnds_[i - 1];
    changes.mark(rows_[i], boxes_.data() + first, boxEnds_[i] - first);
}

void TDrawList::markChanges(const TDrawList& before, TChangeMap& changes) const
{
    if (!cleared_ || !before.cleared_ || clearColour_ != before.clearColour_)
    {
        changes.markAll();
        return;
    }
    // The draws the two frames open and close with alike write their pixels alike. In
    // between, a draw the same as the one in its place in the frame before leaves its pixels
    // as they were, and every other draw of either frame may have changed the pixels it
    // wrote: a pixel that none of those wrote shows the same draws in the same order.
    const std::size_t now = calls_.size(), then = before.calls_.size();
    // Example: before A B C and now A X C give head 1 and tail 1 (the shared C), so only index 1
    // is examined and both X and B are marked.
    std::size_t head = 0, tail = 0;
    while (head < now && head < then && sameCall(head, before, head))
        ++head;
    // tail is bounded by what head left on both sides, so no call counts as both prefix and
    // suffix.
    while (tail < now - head && tail < then - head &&
           sameCall(now - 1 - tail, before, then - 1 - tail))
        ++tail;
    for (std::size_t i = head; i < std::max(now, then) - tail; ++i)
    {
        // Past its own middle a list has no call at i: when now has more calls, the extra ones are
        // marked only for now, and the other way round.
        const bool drawnNow = i < now - tail, drawnThen = i < then - tail;
        if (drawnNow && drawnThen && sameCall(i, before, i))
            continue;
        if (drawnNow)
            markCall(i, changes);
        if (drawnThen)
            before.markCall(i, changes);
    }
}

void TDrawList::markDrawn(TChangeMap& changes) const
{
    // A clear rewrote every pixel, so the whole frame may have changed.
    if (cleared_)
    {
        changes.markAll();
        return;
    }
    for (std::size_t i = 0; i < calls_.size(); ++i)
        markCall(i, changes);
}
