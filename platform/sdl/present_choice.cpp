#include <platform/sdl/present_choice.h>

#include <platform/sdl/driver_name.h>

namespace
{

constexpr TPresentKind allKinds[] = {TPresentKind::renderer, TPresentKind::windowSurface,
                                     TPresentKind::x11Present, TPresentKind::ownSurface};

}  // namespace

std::vector<TPresentKind> choosePresentPaths(const TPresentFacts& facts)
{
    if (facts.asked)
        return {*facts.asked};
    // A GPU scales the picture and presents at the retrace for nothing. Without one, OpenGL
    // is Mesa's software rasteriser, which costs several times what a surface drawn on the CPU
    // does; the renderer comes last, for a desktop where no surface can be had at all.
    std::vector<TPresentKind> paths;
    if (facts.gpu)
        paths.push_back(TPresentKind::renderer);
    // SDL 2's Wayland driver has no window surface but one over OpenGL, and SDL 2.26 can make
    // none in a deep-colour format: there our own. Where X has Present, the surface goes out
    // at the retrace.
    const bool x11 = isDriver(facts.driver, "x11");
    if (isDriver(facts.driver, "wayland") || (x11 && !facts.knownFormat))
        paths.push_back(TPresentKind::ownSurface);
    else if (x11 && facts.x11Present)
        paths.push_back(TPresentKind::x11Present);
    paths.push_back(TPresentKind::windowSurface);
    if (!facts.gpu)
        paths.push_back(TPresentKind::renderer);
    return paths;
}

std::string_view presentKindName(TPresentKind kind)
{
    switch (kind)
    {
    case TPresentKind::renderer: return "gpu";
    case TPresentKind::windowSurface: return "surface";
    case TPresentKind::x11Present: return "present";
    case TPresentKind::ownSurface: return "own";
    }
    return "";
}

std::optional<TPresentKind> presentKindNamed(std::string_view name)
{
    for (const TPresentKind kind : allKinds)
        if (name == presentKindName(kind))
            return kind;
    return std::nullopt;
}
