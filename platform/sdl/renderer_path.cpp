/*
 * open() makes a renderer with vsync and a streaming texture of the frame's size, and sets the
 * logical size so that SDL scales and letterboxes it to the window. Each present() uploads only
 * the changed areas, then clears the window and copies the whole texture.
 */
#include <platform/sdl/renderer_path.h>

#include <platform/sdl/texture_areas.h>

#include <SDL.h>

std::unique_ptr<TRendererPath> TRendererPath::open(SDL_Window* window, const TCanvas& frame,
                                                   std::string& why)
{
    // The GPU scales the letterboxed picture; linear filtering keeps a non-integer scale even.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr)
    {
        why = std::string("no renderer (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                          frame.width(), frame.height());
    // The object that would own them is made only on success. Otherwise the renderer and any
    // texture are destroyed here, and why takes SDL's last error for both failures.
    if (texture != nullptr &&
        SDL_RenderSetLogicalSize(renderer, frame.width(), frame.height()) == 0)
        return std::unique_ptr<TRendererPath>(new TRendererPath(frame, renderer, texture));
    why = std::string("no texture for the frame (SDL: ") + SDL_GetError() + ")";
    if (texture != nullptr)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    return nullptr;
}

TRendererPath::TRendererPath(const TCanvas& frame, SDL_Renderer* renderer, SDL_Texture* texture)
    : frame_(frame),
      renderer_(renderer),
      texture_(texture),
      wholeFrame_{wholeArea(frame.width(), frame.height())}
{
}

TRendererPath::~TRendererPath()
{
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
}

void TRendererPath::present(const std::vector<TArea>& changed, bool whole, bool synchronised)
{
    // vsync_ starts true, matching SDL_RENDERER_PRESENTVSYNC. It follows synchronised only once
    // SDL accepts the change, so a refused switch is asked for again on the next frame.
    if (synchronised != vsync_ && SDL_RenderSetVSync(renderer_, synchronised ? 1 : 0) == 0)
        vsync_ = synchronised;
    // The texture keeps what it was sent; the window is drawn anew from it each frame.
    const std::vector<TArea>& areas = whole || sendWhole_ ? wholeFrame_ : changed;
    // After a failed upload, the texture may hold older pixels where it missed, so the next
    // present sends the whole frame; one success clears the flag.
    sendWhole_ = !uploadAreas(texture_, frame_.pixels(), frame_.width(), areas);
    SDL_RenderClear(renderer_);  // the letterbox bars, in the default draw colour black
    // Null rectangles copy the whole texture to the logical size, which SDL fits into the window.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}
