// tests/present_choice_test.cpp
// Which ways the frame may take to the window, in which order, on each kind of desktop, and
// the names a way is chosen by hand with.
#include <platform/sdl/present_choice.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using TKinds = std::vector<TPresentKind>;
// Short names for the four kinds; gpu is the renderer.
constexpr TPresentKind gpu = TPresentKind::renderer;
constexpr TPresentKind surface = TPresentKind::windowSurface;
constexpr TPresentKind present = TPresentKind::x11Present;
constexpr TPresentKind own = TPresentKind::ownSurface;

}  // namespace

TEST(PresentChoice, EachDesktopTriesItsBestWayFirstAndTheRendererLastWithoutAGpu)
{
    struct Case
    {
        TPresentFacts facts;
        TKinds want;
        const char* what;
    };
    // Facts in order: the video driver's name, a flag that is false on the deep-colour screens,
    // whether there is a GPU, whether X Present is there, and no kind asked for. With a GPU the
    // renderer comes first, and without one it comes last; the driver name matches in any case, as
    // X11 shows.
    const Case cases[] = {
        {{"x11", true, false, false, {}}, {surface, gpu}, "X11 without a GPU or Present"},
        {{"x11", true, false, true, {}}, {present, surface, gpu}, "X11 with Present"},
        {{"X11", true, true, true, {}}, {gpu, present, surface}, "X11 with a GPU, any case"},
        {{"x11", false, false, true, {}}, {own, surface, gpu}, "a deep-colour X screen"},
        {{"x11", false, true, false, {}}, {gpu, own, surface}, "deep colour with a GPU"},
        {{"wayland", true, false, false, {}}, {own, surface, gpu}, "Wayland without a GPU"},
        {{"wayland", true, true, true, {}}, {gpu, own, surface}, "Wayland with a GPU"},
        {{"KMSDRM", true, false, false, {}}, {surface, gpu}, "the console"},
        {{"KMSDRM", true, true, false, {}}, {gpu, surface}, "the console with a GPU"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(choosePresentPaths(c.facts), c.want);
    }
}

TEST(PresentChoice, AWayChosenByHandIsTheOnlyOneTried)
{
    for (const TPresentKind asked : {gpu, surface, present, own})
    {
        SCOPED_TRACE(std::string(presentKindName(asked)));
        // An asked kind wins even where the desktop would never list it, such as Present on
        // Wayland or the own surface on a plain X11 screen.
        EXPECT_EQ(choosePresentPaths({"wayland", false, true, true, asked}), TKinds{asked});
        EXPECT_EQ(choosePresentPaths({"x11", true, false, false, asked}), TKinds{asked});
    }
}

TEST(PresentChoice, NamesAreTheManPagesAndNoOthers)
{
    struct Case
    {
        const char* name;
        std::optional<TPresentKind> want;
    };
    // Names must match exactly: no other case, no trailing space, and the enum's own word renderer
    // is not one of them.
    const Case cases[] = {
        {"gpu", gpu}, {"surface", surface}, {"present", present},
        {"own", own}, {"GPU", {}},          {"renderer", {}},
        {"", {}},     {"own ", {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(presentKindNamed(c.name), c.want) << '"' << c.name << '"';
        if (c.want)
        {
            // Each accepted name is also the one presentKindName gives back.
            EXPECT_EQ(presentKindName(*c.want), c.name);
        }
    }
}
