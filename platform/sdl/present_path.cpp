/*
 * Maps each present kind to the opener of its path; x11Present is the window surface opened to go
 * out at the retrace. The final null, with why left as it was, is reached only for a value outside
 * the enum.
 */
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
    case TPresentKind::x11Present: return TWindowSurfacePath::openAtRetrace(window, frame, why);
    case TPresentKind::windowSurface: return TWindowSurfacePath::open(window, frame, why);
    case TPresentKind::ownSurface: return TOwnSurfacePath::open(window, frame, why);
    }
    return nullptr;
}
