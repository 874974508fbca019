// platform/sdl/gpu_probe.cpp
#include <platform/sdl/gpu_probe.h>

#include <SDL.h>

#include <cstddef>

namespace
{

constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER, for glGetString

}  // namespace

bool isSoftwareRasteriser(std::string_view glRenderer)
{
    for (const std::string_view software : {"llvmpipe", "softpipe", "software", "swrast"})
    {
        // Tried at each offset, case ignored: "Software Rasterizer" matches "software" at 0. A
        // name shorter than the pattern skips the loop.
        for (std::size_t at = 0; at + software.size() <= glRenderer.size(); ++at)
        {
            if (SDL_strncasecmp(glRenderer.data() + at, software.data(), software.size()) == 0)
                return true;
        }
    }
    return false;
}

bool hasHardwareOpenGl()
{
    // A 1 x 1 hidden window is enough, since only a context is needed to ask the renderer's name.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr)
        return false;
    bool hardware = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe))
    {
        using TGetString = const unsigned char* (*)(unsigned);
        // SDL makes a new context current, so the call is made on this one; a missing function or
        // null name counts as no hardware.
        const auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString != nullptr ? getString(glRendererName) : nullptr;
        hardware = name != nullptr && !isSoftwareRasteriser(reinterpret_cast<const char*>(name));
        // Context, then window, freed whatever the answer.
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return hardware;
}
