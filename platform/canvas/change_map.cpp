/*
 * Turns marked draws into areas for re-showing. mark() ORs into each 4-column chunk of an 8-row
 * band a byte whose bit r says row r of that band may have changed, and flags the band. take()
 * walks the flagged bands top down and joins neighbouring chunks with equal bytes into one area,
 * from their first marked row to their last. An area that starts on a band's top row extends one
 * from the band above that has the same columns. take() then sorts the areas and clears the map;
 * markAll() marks every row of the frame, as the constructor does.
 */
#include <platform/canvas/change_map.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{

constexpr int bandRows = TWrittenBox::rows;

// The rows [first, end) of the band starting at row top, as bits.
std::uint8_t rowBits(int top, int first, int end)
{
    first = std::max(first - top, 0);
    end = std::min(end - top, bandRows);
    if (first >= end)
        return 0;
    // Rows are first clipped to the band, so a span missing it gives 0. Example: top 16, first 18,
    // end 21 gives band rows 2 to 4, ((1 << 3) - 1) << 2 = 0b11100.
    return std::uint8_t(((1u << (end - first)) - 1) << first);
}

}  // namespace

TChangeMap::TChangeMap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      chunksPerBand_((width_ + chunkWidth - 1) / chunkWidth),
      chunks_(std::size_t((height_ + bandRows - 1) / bandRows) * std::size_t(chunksPerBand_)),
      dirtyBands_(std::size_t((height_ + bandRows - 1) / bandRows))
{
    markAll();
}

void TChangeMap::markAll()
{
    for (std::size_t i = 0; i < chunks_.size(); ++i)
    {
        // The last band may reach below height_, so only its rows inside the frame are set: with
        // height 10, band 1 gets rowBits(8, 8, 10) = 0b11.
        const int top = int(i) / chunksPerBand_ * bandRows;
        chunks_[i] = rowBits(top, top, height_);
    }
    std::fill(dirtyBands_.begin(), dirtyBands_.end(), std::uint8_t(1));
}

void TChangeMap::mark(TRowSpan rows, const TWrittenBox* boxes, std::size_t count)
{
    const int bands = chunksPerBand_ > 0 ? int(chunks_.size()) / chunksPerBand_ : 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const TWrittenBox& box = boxes[i];
        // After clipping to the frame, left rounds down and right rounds up to whole chunks: a box
        // from column 5 to 9 marks chunks 1 and 2, columns 4 to 11.
        const int left = std::max(box.left, 0) / chunkWidth;
        const int right = (std::min(box.right, width_) + chunkWidth - 1) / chunkWidth;
        // A box in a band outside the map, or with no columns left after clipping, marks nothing.
        if (box.band < 0 || box.band >= bands || left >= right)
            continue;
        const int top = box.band * bandRows;
        const std::uint8_t bits = rowBits(top, rows.first, std::min(rows.end, height_));
        if (bits == 0)
            continue;
        dirtyBands_[std::size_t(box.band)] = 1;
        auto band = chunks_.begin() + std::ptrdiff_t(box.band) * chunksPerBand_;
        for (auto chunk = band + left; chunk != band + right; ++chunk)
            *chunk |= bits;
    }
}

void TChangeMap::add(int top, int first, int end, int left, int right)
{
    if (first == top)
    {
        // above_ and this band's runs both go left to right, so nextAbove_ only moves forward: an
        // area it passes starts left of this run and can match no later run.
        while (nextAbove_ < above_.size() && areas_[above_[nextAbove_]].left < left)
            ++nextAbove_;
        if (nextAbove_ < above_.size())
        {
            TArea& over = areas_[above_[nextAbove_]];
            if (over.left == left && over.right == right)
            {
                // Joined: the area now ends at end, and if that is this band's bottom row it may
                // grow again into the next band.
                over.rows.end = end;
                if (end == top + bandRows)
                    below_.push_back(above_[nextAbove_]);
                ++nextAbove_;
                return;
            }
        }
    }
    if (end == top + bandRows)
        below_.push_back(areas_.size());
    areas_.push_back({{first, end}, left, right});
}

const std::vector<TArea>& TChangeMap::take()
{
    areas_.clear();
    above_.clear();
    for (int top = 0, band = 0; top < height_; top += bandRows, ++band)
    {
        if (!dirtyBands_[std::size_t(band)])
        {
            // A band with nothing marked breaks every area, so no area below it may join one
            // ending above it.
            above_.clear();
            continue;
        }
        dirtyBands_[std::size_t(band)] = 0;
        const auto chunks = chunks_.begin() + std::ptrdiff_t(band) * chunksPerBand_;
        below_.clear();
        nextAbove_ = 0;
        // Runs of chunks that changed in the same rows.
        for (int c = 0; c < chunksPerBand_;)
        {
            const std::uint8_t bits = chunks[c];
            if (bits == 0)
            {
                // Eight at a time over a stretch that did not change.
                constexpr int step = sizeof(std::uint64_t);
                std::uint64_t eight = 0;
                // memcpy reads eight chunk bytes as one word, with no alignment needed.
                while (c + step <= chunksPerBand_ &&
                       (std::memcpy(&eight, &chunks[c], step), eight == 0))
                    c += step;
                while (c < chunksPerBand_ && chunks[c] == 0)
                    ++c;
                continue;
            }
            int end = c + 1;
            while (end < chunksPerBand_ && chunks[end] == bits)
                ++end;
            // From the first row that changed to the last: a row between them that did not is
            // rare, and costs less written again than an area more.
            const int left = c * chunkWidth, right = std::min(end * chunkWidth, width_);
            // Example: bits 0b00011100 have countr_zero 2 and, as a byte, countl_zero 3, giving
            // rows top + 2 to top + 5.
            add(top, top + std::countr_zero(bits), top + bandRows - std::countl_zero(bits), left,
                right);
            c = end;
        }
        // The chunks are zeroed for the next marks, and this band's bottom-ending areas become the
        // ones the next band may extend.
        std::fill(chunks, chunks + chunksPerBand_, std::uint8_t(0));
        std::swap(above_, below_);
    }
    // Areas are pushed band by band, but runs in a band start on different rows and joined areas
    // keep their first row, so the order is fixed here.
    std::sort(areas_.begin(), areas_.end(),
              [](const TArea& a, const TArea& b) {
                  return a.rows.first != b.rows.first ? a.rows.first < b.rows.first
                                                      : a.left < b.left;
              });
    return areas_;
}
