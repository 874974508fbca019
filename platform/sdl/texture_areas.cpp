/*
 * Each changed area goes to the same rectangle of the texture, read from the frame in place with
 * the whole frame row as its pitch.
 */
#include <platform/sdl/texture_areas.h>

#include <SDL.h>

#include <cstddef>

bool uploadAreas(SDL_Texture* texture, const std::uint32_t* frame, int width,
                 const std::vector<TArea>& areas)
{
    // A refused area does not stop the rest from uploading; the result only records that one
    // failed.
    bool uploaded = true;
    for (const TArea& area : areas)
    {
        const SDL_Rect rect = {area.left, area.rows.first, area.right - area.left,
                               area.rows.end - area.rows.first};
        const int pitch = width * int(sizeof *frame);
        const std::uint32_t* from = frame + std::ptrdiff_t(area.rows.first) * width + area.left;
        if (SDL_UpdateTexture(texture, &rect, from, pitch) != 0)
            uploaded = false;
    }
    return uploaded;
}
