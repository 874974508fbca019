// platform/sdl/texture_rows.h
// The frame's changed rows into the texture the GPU scales it from: only those rows cross to
// the GPU, where the whole frame did every frame.
#pragma once

#include <platform/row_span.h>

#include <cstdint>
#include <vector>

struct SDL_Texture;

// Rows rows of frame, width pixels per row, to the same rows of texture, which has the frame's
// size and format. False when SDL refused one, which may then be left as it was.
bool uploadRows(SDL_Texture* texture, const std::uint32_t* frame, int width,
                const std::vector<TRowSpan>& rows);
