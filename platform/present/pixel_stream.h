// platform/present/pixel_stream.h
// Rows written for another process to read (the X server copies the window surface from
// shared memory) and never read back by us: stored past the cache, which an ordinary store
// first reads each line of. Half the CPU for the same picture on this game's machine kind.
#pragma once

#include <cstdint>

// count pixels of source to target, streamed on x86-64 (aligned 16-byte stores, the unaligned
// ends one pixel at a time); a plain copy elsewhere. Writes nothing outside the count.
void streamPixels(const std::uint32_t* source, int count, std::uint32_t* target);

// Orders the streamed stores before any that follow: call before the rows are handed on.
void finishStreaming();
