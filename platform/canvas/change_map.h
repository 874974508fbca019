// platform/canvas/change_map.h
// Where a frame may differ from the one shown before it, for whoever shows it to write and
// send again only that: in each band of rows the draws' boxes fall in, for each chunk of
// four columns, the rows of the band that a changed draw wrote there. While the field
// scrolls, nearly every row changes but only an eighth of the pixels: about the holes, on a
// plain white field.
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
    // their first row and then of their left column. Clears the map.
    const std::vector<TArea>& take();

private:
    static constexpr int chunkWidth = 4;
    static_assert(TWrittenBox::rows == 8, "a chunk's rows are the bits of a byte");

    // Adds the area rows [first, end) x [left, right) of the band starting at row top: taller
    // an area of the band above that ends where it starts, with the same columns.
    void add(int top, int first, int end, int left, int right);

    int width_;
    int height_;
    int chunksPerBand_;
    // Per band, per chunk: bit r set when row r of the band may have changed there.
    std::vector<std::uint8_t> chunks_;
    std::vector<std::uint8_t> dirtyBands_;  // 1 for a band with a chunk marked
    std::vector<TArea> areas_;
    // take()'s: the areas that end on the band's top row and those that end on its last,
    // each in column order, kept so that a frame allocates nothing.
    std::vector<std::size_t> above_, below_;
    std::size_t nextAbove_ = 0;
};
