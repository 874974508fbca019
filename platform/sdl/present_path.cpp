#include <platform/sdl/present_path.h>

#include <platform/sdl/own_surface_path.h>
#include <platform/sdl/renderer_path.h>
#include <platform/sdl/window_surface_path.h>

std::unique_ptr<TPresentPath> openPresentPath(TPresentKind kind, SDL_Window* window,
                                              const TCanvas& frame, std::string& why)
{
    switch (kind)
    {
    case TPresentKind::renderer: return TRendererPath::open(window, frame, why);
    // Present's own path is yet to come: until then the surface goes out as SDL sends it.
    case TPresentKind::x11Present:
    case TPresentKind::windowSurface: return TWindowSurfacePath::open(window, frame, why);
    case TPresentKind::ownSurface: return TOwnSurfacePath::open(window, frame, why);
    }
    return nullptr;
}
