// platform/draw_list.cpp
#include <platform/draw_list.h>

#include <algorithm>
#include <bit>
#include <climits>

namespace
{

// Bit for bit: the same float always rasterises the same, while == would take -0 for 0 and
// never match a NaN.
bool same(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool samePen(const TPen& a, const TPen& b)
{
    // Fonts are compared as pointers, so two fonts with the same content that were loaded
    // separately count as different pens.
    return a.colour == b.colour && a.mode == b.mode && same(a.scaleX, b.scaleX) &&
           same(a.scaleY, b.scaleY) && same(a.lineWidth, b.lineWidth) && a.font == b.font;
}

}  // namespace

void TDrawList::clear(std::uint32_t colour)
{
    // Everything recorded so far is dropped, so the list holds only the draws that come after this
    // clear.
    reset();
    cleared_ = true;
    clearColour_ = colour;
}

void TDrawList::reset()
{
    cleared_ = false;
    calls_.clear();
    rows_.clear();
    texts_.clear();
    indexedHeight_ = -1;
}

void TDrawList::add(const TDrawCall& call, std::string_view text)
{
    // All texts share one buffer and each call keeps only an offset and a length into it, so
    // growing the buffer never leaves a call pointing at stale text.
    TDrawCall& added = calls_.emplace_back(call);
    added.textStart = std::uint32_t(texts_.size());
    added.textSize = std::uint32_t(text.size());
    texts_.append(text);
    indexedHeight_ = -1;
}

std::string_view TDrawList::text(const TDrawCall& call) const
{
    return std::string_view(texts_).substr(call.textStart, call.textSize);
}

void TDrawList::draw(std::uint32_t* pixels, int width, int height)
{
    // Each call gets its own frame, so its touched rows start out empty and record only that
    // call's writes.
    const TFrame whole{pixels, width, height};
    if (cleared_)
        rasterFill(whole, clearColour_);
    rows_.clear();
    rows_.reserve(calls_.size());
    for (const TDrawCall& call : calls_)
    {
        const TFrame frame{pixels, width, height};
        switch (call.shape)
        {
        case TShape::line: rasterLine(frame, call.pen, call.x, call.y, call.w, call.h); break;
        case TShape::oval: rasterOval(frame, call.pen, call.x, call.y, call.w, call.h); break;
        case TShape::rect: rasterRect(frame, call.pen, call.x, call.y, call.w, call.h); break;
        case TShape::image: rasterImage(frame, call.pen, call.image, call.x, call.y); break;
        case TShape::text: rasterText(frame, call.pen, text(call), call.x, call.y); break;
        }
        // rows_ holds one span per call, in call order, and a call that wrote nothing gets an
        // empty span; indexRows and markDrawnRows depend on this.
        rows_.push_back(frame.touched.first < frame.touched.end ? frame.touched : TRowSpan{});
    }
    indexedHeight_ = -1;
}

void TDrawList::append(const TDrawList& more)
{
    // The appended calls' text offsets are shifted past this list's texts, because more's texts
    // are appended after them.
    const auto textBase = std::uint32_t(texts_.size());
    for (TDrawCall call : more.calls_)
    {
        call.textStart += textBase;
        calls_.push_back(call);
    }
    rows_.insert(rows_.end(), more.rows_.begin(), more.rows_.end());
    texts_ += more.texts_;
    indexedHeight_ = -1;
}

bool TDrawList::sameCall(std::size_t i, const TDrawList& other, std::size_t j) const
{
    const TDrawCall& a = calls_[i];
    const TDrawCall& b = other.calls_[j];
    return a.shape == b.shape && samePen(a.pen, b.pen) && same(a.x, b.x) && same(a.y, b.y) &&
           same(a.w, b.w) && same(a.h, b.h) && a.image == b.image && text(a) == other.text(b);
}

bool TDrawList::sameFrame(const TDrawList& other) const
{
    // Comparing the whole text buffer first rejects most differing frames cheaply, before any call
    // is compared.
    if (!cleared_ || !other.cleared_ || clearColour_ != other.clearColour_ ||
        calls_.size() != other.calls_.size() || texts_ != other.texts_)
        return false;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!sameCall(i, other, i))
            return false;
    return true;
}

// Builds a counting-sort index for the given height, cached until the calls change. Example with
// height 3, call 0 on rows [0,2) and call 1 on rows [1,3): the counts give rowStarts_ {0,1,3,4},
// so rowCalls_ lists row 0 as {0}, row 1 as {0,1} and row 2 as {1}.
void TDrawList::indexRows(int height) const
{
    if (indexedHeight_ == height)
        return;
    rowStarts_.assign(std::size_t(height) + 1, 0);
    for (const TRowSpan& span : rows_)
        for (int r = std::max(span.first, 0); r < std::min(span.end, height); ++r)
            ++rowStarts_[std::size_t(r) + 1];
    for (int r = 0; r < height; ++r)
        rowStarts_[std::size_t(r) + 1] += rowStarts_[std::size_t(r)];
    rowCalls_.resize(rowStarts_.back());
    // scratch_ serves here as each row's write cursor; markChangedRows later reuses the same
    // vector for its partners.
    std::vector<std::uint32_t>& next = scratch_;
    next.assign(rowStarts_.begin(), rowStarts_.end() - 1);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        for (int r = std::max(rows_[i].first, 0); r < std::min(rows_[i].end, height); ++r)
            rowCalls_[next[std::size_t(r)]++] = std::uint32_t(i);
    indexedHeight_ = height;
}

void TDrawList::markChangedRows(const TDrawList& before, std::vector<bool>& changed) const
{
    const int height = int(changed.size());
    // With no clear, or a different clear colour, on either side, every row may differ.
    if (!cleared_ || !before.cleared_ || clearColour_ != before.clearColour_)
    {
        std::fill(changed.begin(), changed.end(), true);
        return;
    }
    indexRows(height);
    before.indexRows(height);
    // A draw usually writes many rows, and meets the same draw of the frame before on each.
    std::vector<std::uint32_t>& partner = scratch_;
    // partner[i] holds the earlier frame's call that call i has already matched; UINT32_MAX means
    // none has yet.
    partner.assign(calls_.size(), UINT32_MAX);
    for (int r = 0; r < height; ++r)
    {
        const std::uint32_t* now = rowCalls_.data() + rowStarts_[std::size_t(r)];
        const std::uint32_t* then = before.rowCalls_.data() + before.rowStarts_[std::size_t(r)];
        const std::uint32_t count = rowStarts_[std::size_t(r) + 1] - rowStarts_[std::size_t(r)];
        bool same =
            count == before.rowStarts_[std::size_t(r) + 1] - before.rowStarts_[std::size_t(r)];
        for (std::uint32_t k = 0; same && k < count; ++k)
        {
            // Calls are matched by their position on the row, so the same draws in a different
            // order mark the row as changed.
            if (partner[now[k]] == then[k])
                continue;
            same = sameCall(now[k], before, then[k]);
            if (same)
                partner[now[k]] = then[k];
        }
        if (!same)
            changed[std::size_t(r)] = true;
    }
}

void TDrawList::markDrawnRows(std::vector<bool>& changed) const
{
    const int height = int(changed.size());
    // This only ever sets entries to true, so the rows marked add to whatever the caller's vector
    // already holds.
    if (cleared_)
    {
        std::fill(changed.begin(), changed.end(), true);
        return;
    }
    for (const TRowSpan& span : rows_)
        for (int r = std::max(span.first, 0); r < std::min(span.end, height); ++r)
            changed[std::size_t(r)] = true;
}
