// platform/present/pixel_stream.h
// Rows written for another process to read (the X server copies the window surface from
// shared memory) and never read back by us: stored past the cache, which an ordinary store
// first reads each line of. Half the CPU for the same picture on this game's machine kind.
#pragma once

#include <cstdint>

// The columns [left, right) of a row of width pixels from row on, widened to the whole cache
// lines they fall in (clamped to the row): a streamed store that fills only part of a line
// costs several times what the whole line does, so a narrow change is written line by line.
struct TColumns
{
    int left;
    int right;
};
TColumns wholeLines(const std::uint32_t* row, int left, int right, int width);

// count pixels of source to target, streamed on x86-64 (aligned 16-byte stores, the unaligned
// ends one pixel at a time); a plain copy elsewhere. Writes nothing outside the count.
void streamPixels(const std::uint32_t* source, int count, std::uint32_t* target);

// Orders the streamed stores before any that follow: call before the rows are handed on.
void finishStreaming();
