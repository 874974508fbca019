// platform/sdl/x11_screen.cpp
#include <platform/sdl/x11_screen.h>

#include <platform/sdl/window_info.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace
{

// The window a property on owner names, or 0 (None).
Window windowProperty(Display* display, Window owner, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    if (data != nullptr)
        XFree(data);
    return named;
}

// Adds events to those this client selected on window: a client's mask on a window is one
// value, so it would otherwise replace what SDL selected there itself.
void selectMoreEvents(Display* display, Window window, long events)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) != 0)
        XSelectInput(display, window, attributes.your_event_mask | events);
}

}  // namespace

TX11Screen::TX11Screen(SDL_Window* window)
{
    const std::optional<SDL_SysWMinfo> info = windowInfo(window, SDL_SYSWM_X11);
    if (!info)
        return;
    Display* display = info->info.x11.display;
    display_ = display;
    root_ = DefaultRootWindow(display);
    // The root's ConfigureNotify carries its new size.
    selectMoreEvents(display, root_, StructureNotifyMask);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool TX11Screen::hasWindowManager() const
{
    if (display_ == nullptr)
        return true;
    // The EWMH check: the root names a window that names itself. A window manager that ended
    // leaves the root's property behind, but not its own window.
    auto* display = static_cast<Display*>(display_);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = windowProperty(display, root_, check);
    if (named == None)
        return false;
    // A stale name may belong to no window at all: that error is expected, not fatal.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool alive = windowProperty(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive;
}

bool TX11Screen::screenResized(const SDL_Event& event, int& width, int& height) const
{
    if (display_ == nullptr || event.type != SDL_SYSWMEVENT ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != ConfigureNotify || x.xconfigure.window != root_)
        return false;
    width = x.xconfigure.width;
    height = x.xconfigure.height;
    return true;
}

unsigned long TX11Screen::eightBitVisual() const
{
    if (display_ == nullptr)
        return 0;
    auto* display = static_cast<Display*>(display_);
    XVisualInfo wanted = {};
    wanted.screen = DefaultScreen(display);
    wanted.c_class = TrueColor;
    wanted.red_mask = 0xff0000;
    wanted.green_mask = 0x00ff00;
    wanted.blue_mask = 0x0000ff;
    const long fields = VisualScreenMask | VisualClassMask | VisualRedMaskMask |
                        VisualGreenMaskMask | VisualBlueMaskMask;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, fields, &wanted, &count);
    // Depth 24 first: a 32-bit visual's spare byte is alpha to a compositor.
    unsigned long visual = 0;
    for (int i = 0; i < count; ++i)
    {
        if (visual == 0 || found[i].depth == 24)
            visual = found[i].visualid;
        if (found[i].depth == 24)
            break;
    }
    if (found != nullptr)
        XFree(found);
    return visual;
}

bool TX11Screen::hasPresent() const
{
    int opcode = 0, event = 0, error = 0;
    return display_ != nullptr &&
           XQueryExtension(static_cast<Display*>(display_), "Present", &opcode, &event, &error);
}

void TX11Screen::fitWindow(SDL_Window* window, const TScreenRect& area) const
{
    if (const std::optional<SDL_SysWMinfo> info = windowInfo(window, SDL_SYSWM_X11))
        XMoveResizeWindow(info->info.x11.display, info->info.x11.window, area.x, area.y,
                          unsigned(area.w), unsigned(area.h));
}

void windowGone(SDL_Window* window)
{
    const std::optional<SDL_SysWMinfo> info = windowInfo(window, SDL_SYSWM_X11);
    if (!info)
        return;
    XEvent unmapped = {};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = info->info.x11.display;
    unmapped.xunmap.event = info->info.x11.window;
    unmapped.xunmap.window = info->info.x11.window;
    XPutBackEvent(info->info.x11.display, &unmapped);
}
