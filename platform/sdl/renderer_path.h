// platform/sdl/renderer_path.h
// The frame through SDL's renderer: a texture that keeps what it was sent, scaled to the
// window and presented at the retrace by OpenGL. With a GPU the cheapest way there is;
// without one, Mesa's software rasteriser does the same work on the CPU.
#pragma once

#include <platform/sdl/present_path.h>

#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

class TRendererPath : public TPresentPath
{
public:
    // Null, with SDL's reason in why, when SDL has no renderer or texture for window.
    static std::unique_ptr<TRendererPath> open(SDL_Window* window, const TCanvas& frame,
                                               std::string& why);
    ~TRendererPath() override;
    TRendererPath(const TRendererPath&) = delete;
    TRendererPath& operator=(const TRendererPath&) = delete;

    void present(const std::vector<TArea>& changed, bool whole, bool synchronised) override;

private:
    TRendererPath(const TCanvas& frame, SDL_Renderer* renderer, SDL_Texture* texture);

    const TCanvas& frame_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;  // the frame, as last sent
    const std::vector<TArea> wholeFrame_;
    bool vsync_ = true;
    bool sendWhole_ = false;  // SDL refused an area last time, so the texture may be behind
};
