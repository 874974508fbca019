// platform/sdl/texture_areas.h
// The frame's changed areas into the texture the GPU scales it from: only those cross to the
// GPU, where the whole frame did every frame.
#pragma once

#include <platform/area.h>

#include <cstdint>
#include <vector>

struct SDL_Texture;

// Areas of frame, width pixels per row, to the same places in texture, which has the frame's
// size and format. False when SDL refused one, which may then be left as it was.
bool uploadAreas(SDL_Texture* texture, const std::uint32_t* frame, int width,
                 const std::vector<TArea>& areas);
