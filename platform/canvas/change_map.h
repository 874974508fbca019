// platform/canvas/change_map.h
// Where a frame may differ from the one shown before it, for whoever shows it to write and
// send again only that: the rows, and within each band of rows the draws' boxes fall in, the
// columns, in chunks of eight. While the field scrolls, nearly every row changes but only a
// twentieth of the pixels: the holes' edges, on a plain white field.
#pragma once

#include <platform/area.h>
#include <platform/canvas/raster.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class TChangeMap
{
public:
    // Everything changed: a frame not shown yet.
    TChangeMap(int width, int height);

    void markAll();
    // A draw that may have changed rows, writing only within boxes.
    void mark(TRowSpan rows, const TWrittenBox* boxes, std::size_t count);
    // The changed pixels, each in exactly one area: none empty, none overlapping, in order of
    // their first row and then of their left column, the same columns of consecutive rows in
    // one area. Clears the map.
    const std::vector<TArea>& take();

private:
    static constexpr int chunkWidth = 8;

    int width_;
    int height_;
    int chunksPerBand_;
    std::vector<std::uint8_t> rows_;    // 1 for a changed row
    std::vector<std::uint8_t> chunks_;  // 1 for a changed chunk, chunksPerBand_ per band
    std::vector<TArea> areas_;
    std::vector<std::size_t> above_, below_;  // take()'s, kept so a frame allocates nothing
};
