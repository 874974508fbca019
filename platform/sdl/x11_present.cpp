/*
 * Opens a private xcb connection to the X server behind SDL's window, checks that it has Present
 * 1.0 or later, and selects complete-notify events for the window; any failed check disconnects
 * and returns null. ask() sends a NotifyMSC request under a fresh serial. waitUntil() drains
 * queued events and returns came only for a complete notice carrying the extension's opcode and
 * the latest serial. Otherwise it polls the connection's descriptor until the deadline. The
 * connection is closed only by the destructor.
 */
#include <platform/sdl/x11_present.h>

#include <platform/sdl/window_info.h>

#include <X11/Xlib.h>
#include <xcb/present.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <poll.h>

namespace
{

constexpr std::int64_t nsPerSecond = 1'000'000'000;

// The reply's, freed with free() as xcb allocates it.
struct TFree
{
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::unique_ptr<TX11Present> TX11Present::open(SDL_Window* window)
{
    const std::optional<SDL_SysWMinfo> info = windowInfo(window, SDL_SYSWM_X11);
    if (!info)
        return nullptr;
    // The server SDL talks to, by the name SDL opened it with.
    xcb_connection_t* connection = xcb_connect(XDisplayString(info->info.x11.display), nullptr);
    // xcb_connect hands back a connection object even when it fails, so the error path still has
    // to disconnect it.
    if (xcb_connection_has_error(connection) != 0)
    {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_present_id);
    bool usable = extension != nullptr && extension->present != 0;
    if (usable)
    {
        const std::unique_ptr<xcb_present_query_version_reply_t, TFree> version(
            xcb_present_query_version_reply(connection,
                                            xcb_present_query_version(connection,
                                                                      XCB_PRESENT_MAJOR_VERSION,
                                                                      XCB_PRESENT_MINOR_VERSION),
                                            nullptr));
        // A null reply means the query failed; the unique_ptr frees the reply at the end of this
        // block.
        usable = version != nullptr && version->major_version >= 1;
    }
    const auto xWindow = std::uint32_t(info->info.x11.window);
    if (usable)
    {
        // The checked request lets xcb_request_check wait for the server, so a refusal shows up
        // here instead of arriving later in the event queue.
        const std::unique_ptr<xcb_generic_error_t, TFree> error(xcb_request_check(
            connection,
            xcb_present_select_input_checked(connection, xcb_generate_id(connection), xWindow,
                                             XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY)));
        usable = error == nullptr;
    }
    if (!usable)
    {
        xcb_disconnect(connection);
        return nullptr;
    }
    // The extension's opcode is kept because its generic events identify themselves by it.
    return std::unique_ptr<TX11Present>(
        new TX11Present(connection, xWindow, extension->major_opcode));
}

TX11Present::TX11Present(xcb_connection_t* connection, std::uint32_t window, std::uint8_t opcode)
    : connection_(connection), window_(window), opcode_(opcode)
{
}

TX11Present::~TX11Present()
{
    xcb_disconnect(connection_);
}

bool TX11Present::ask()
{
    // Target 0 is past: the notice comes at the next refresh whose count leaves remainder 0
    // when divided by 1, which is the next one.
    xcb_present_notify_msc(connection_, window_, ++serial_, 0, 1, 0);
    // xcb_flush returns 0 or less when the connection has failed.
    return xcb_flush(connection_) > 0;
}

TRetracePacer::TRetrace::TAnswer TX11Present::waitUntil(std::int64_t deadlineNs)
{
    TFrameTimer::TClock& clock = TFrameTimer::monotonicClock();
    for (;;)
    {
        // Other clients' notices for this window (a probe watching it) come too: only our
        // serial answers.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        {
            const std::unique_ptr<xcb_generic_event_t, TFree> owned(event);
            // A response type of 0 is an X error, not an event.
            if (event->response_type == 0)
                return TAnswer::failed;
            const auto* notice =
                reinterpret_cast<const xcb_present_complete_notify_event_t*>(event);
            // The high bit marks a SendEvent copy and is masked off before comparing.
            if ((event->response_type & 0x7f) == XCB_GE_GENERIC && notice->extension == opcode_ &&
                notice->event_type == XCB_PRESENT_EVENT_COMPLETE_NOTIFY &&
                notice->kind == XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC && notice->serial == serial_)
                return TAnswer::came;
        }
        if (xcb_connection_has_error(connection_) != 0)
            return TAnswer::failed;
        // The deadline is checked only after the queue is drained, so a notice that is already
        // queued still counts even when the call comes late.
        const std::int64_t left = deadlineNs - clock.nowNs();
        if (left <= 0)
            return TAnswer::notYet;
        pollfd readable = {xcb_get_file_descriptor(connection_), POLLIN, 0};
        // For example, 1.5 s left becomes {1 s, 500000000 ns}.
        const timespec timeout = {time_t(left / nsPerSecond), long(left % nsPerSecond)};
        // The result is ignored: a timeout, readable data or a signal all loop back to reading
        // events and the clock.
        ppoll(&readable, 1, &timeout, nullptr);
    }
}
