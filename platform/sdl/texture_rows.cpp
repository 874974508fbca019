// platform/sdl/texture_rows.cpp
#include <platform/sdl/texture_rows.h>

#include <SDL.h>

#include <cstddef>

// Each span becomes a full-width rectangle, so an upload covers whole rows of the texture.
bool uploadRows(SDL_Texture* texture, const std::uint32_t* frame, int width,
                const std::vector<TRowSpan>& rows)
{
    // After a refusal the loop keeps going, so later spans still upload.
    bool uploaded = true;
    for (const TRowSpan& span : rows)
    {
        const SDL_Rect rect = {0, span.first, width, span.end - span.first};
        const int pitch = width * int(sizeof *frame);
        if (SDL_UpdateTexture(texture, &rect, frame + std::ptrdiff_t(span.first) * width, pitch) !=
            0)
            uploaded = false;
    }
    return uploaded;
}
