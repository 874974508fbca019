#include <platform/canvas/change_map.h>

#include <algorithm>

namespace
{

constexpr int bandRows = TWrittenBox::rows;

}  // namespace

TChangeMap::TChangeMap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      chunksPerBand_((width_ + chunkWidth - 1) / chunkWidth),
      rows_(std::size_t(height_), 1),
      chunks_(std::size_t((height_ + bandRows - 1) / bandRows) * std::size_t(chunksPerBand_), 1)
{
}

void TChangeMap::markAll()
{
    std::fill(rows_.begin(), rows_.end(), std::uint8_t(1));
    std::fill(chunks_.begin(), chunks_.end(), std::uint8_t(1));
}

void TChangeMap::mark(TRowSpan rows, const TWrittenBox* boxes, std::size_t count)
{
    const int first = std::clamp(rows.first, 0, height_);
    const int end = std::clamp(rows.end, 0, height_);
    if (first < end)
        std::fill(rows_.begin() + first, rows_.begin() + end, std::uint8_t(1));
    const int bands = int(chunks_.size()) / std::max(chunksPerBand_, 1);
    for (std::size_t i = 0; i < count; ++i)
    {
        const TWrittenBox& box = boxes[i];
        const int left = std::max(box.left, 0) / chunkWidth;
        const int right = (std::min(box.right, width_) + chunkWidth - 1) / chunkWidth;
        if (box.band < 0 || box.band >= bands || left >= right)
            continue;
        auto band = chunks_.begin() + std::ptrdiff_t(box.band) * chunksPerBand_;
        std::fill(band + left, band + right, std::uint8_t(1));
    }
}

const std::vector<TArea>& TChangeMap::take()
{
    areas_.clear();
    // The areas that end on the rows just above the run of rows at hand, in column order:
    // each run's areas are looked for there before new ones are added. Areas that grow keep
    // their place, so the list stays in order of first rows.
    std::vector<std::size_t>& above = above_;
    std::vector<std::size_t>& below = below_;
    above.clear();
    for (int y = 0; y < height_;)
    {
        if (!rows_[std::size_t(y)])
        {
            ++y;
            above.clear();
            continue;
        }
        const int band = y / bandRows;
        const int bandEnd = std::min(height_, (band + 1) * bandRows);
        int end = y + 1;
        while (end < bandEnd && rows_[std::size_t(end)])
            ++end;
        const auto chunks = chunks_.begin() + std::ptrdiff_t(band) * chunksPerBand_;
        below.clear();
        std::size_t next = 0;
        for (int c = 0; c < chunksPerBand_;)
        {
            if (!chunks[c])
            {
                ++c;
                continue;
            }
            int cEnd = c + 1;
            while (cEnd < chunksPerBand_ && chunks[cEnd])
                ++cEnd;
            const TArea area{{y, end}, c * chunkWidth, std::min(cEnd * chunkWidth, width_)};
            // The area above with the same columns grows; else a new one.
            std::size_t at = areas_.size();
            while (next < above.size() && areas_[above[next]].left < area.left)
                ++next;
            if (next < above.size() && areas_[above[next]].left == area.left &&
                areas_[above[next]].right == area.right)
            {
                at = above[next++];
                areas_[at].rows.end = end;
            }
            else
                areas_.push_back(area);
            below.push_back(at);
            c = cEnd;
        }
        std::fill(rows_.begin() + y, rows_.begin() + end, std::uint8_t(0));
        std::swap(above, below);
        y = end;
    }
    std::fill(chunks_.begin(), chunks_.end(), std::uint8_t(0));
    return areas_;
}
