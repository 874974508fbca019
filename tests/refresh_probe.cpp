// refresh_probe WINDOW SECONDS
// Counts how the frames drawn into an X window meet the screen's refresh, watching from
// outside: the window's DAMAGE (whatever draws into it) and the Present extension's
// vertical-blank notices for the root window, both read on one connection in the order the
// server made them. The notices are asked for a few refreshes ahead, each for its own
// vertical blank, so that a probe slow to read them still gets one for every blank. Damage read
// within 4 ms of the last is the same frame, and a frame counts in the refresh interval in which
// it was seen (the server's notices carry their time on the same clock as ours). Prints
// "refreshes=R one=O none=N two_or_more=T frames=F" for the refresh intervals that ended
// within SECONDS; exits 1 when the server lacks either extension or the window is gone.
#include <xcb/damage.h>
#include <xcb/present.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace
{

constexpr std::int64_t sameFrameUs = 4'000;  // a frame's rectangles arrive together
constexpr std::uint64_t noticesAhead = 8;

struct TFree
{
    void operator()(void* p) const { std::free(p); }
};

// CLOCK_MONOTONIC, as the server's own times are.
std::int64_t nowUs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

int fail(const char* why)
{
    std::fprintf(stderr, "refresh_probe: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: refresh_probe WINDOW SECONDS");
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const std::chrono::duration<double> seconds(std::atof(argv[2]));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0)
        return fail("cannot connect to the X server");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t* present = xcb_get_extension_data(c, &xcb_present_id);
    if (damage == nullptr || !damage->present || present == nullptr || !present->present)
        return fail("the server lacks DAMAGE or Present");
    // DAMAGE answers nothing before its version is agreed.
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_damage_damage_t watch = xcb_generate_id(c);
    const std::unique_ptr<xcb_generic_error_t, TFree> error(xcb_request_check(
        c, xcb_damage_create_checked(c, watch, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY)));
    if (error)
        return fail("no such window");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_present_select_input(c, xcb_generate_id(c), root, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
    xcb_present_notify_msc(c, root, 0, 0, 1, 0);
    xcb_flush(c);

    struct TBlank
    {
        std::uint64_t msc, ust;  // the refresh's count and the notice's time, us
    };
    std::vector<TBlank> blanks;
    std::vector<std::int64_t> frames;  // when each frame's first damage was read, us
    std::uint64_t askedUpTo = 0;       // the last refresh a notice is asked for
    const auto start = std::chrono::steady_clock::now();
    std::int64_t lastDamage = -sameFrameUs;
    while (std::chrono::steady_clock::now() - start < seconds)
    {
        const std::unique_ptr<xcb_generic_event_t, TFree> event(xcb_wait_for_event(c));
        if (!event)
            return fail("the connection broke");
        const int type = event->response_type & 0x7f;
        if (type == damage->first_event + XCB_DAMAGE_NOTIFY)
        {
            xcb_damage_subtract(c, watch, XCB_NONE, XCB_NONE);
            xcb_flush(c);
            const std::int64_t now = nowUs();
            if (now - lastDamage >= sameFrameUs && !blanks.empty())
                frames.push_back(now);
            lastDamage = now;
        }
        else if (type == XCB_GE_GENERIC)
        {
            const auto* notice =
                reinterpret_cast<const xcb_present_complete_notify_event_t*>(event.get());
            if (notice->extension != present->major_opcode ||
                notice->event_type != XCB_PRESENT_EVENT_COMPLETE_NOTIFY)
                continue;
            blanks.push_back({notice->msc, notice->ust});
            if (askedUpTo == 0)
                askedUpTo = notice->msc;
            for (; askedUpTo < notice->msc + noticesAhead; ++askedUpTo)
                xcb_present_notify_msc(c, root, 0, askedUpTo + 1, 0, 0);
            xcb_flush(c);
        }
        else if (type == 0)
            return fail("the window went away");
    }
    if (blanks.size() < 3)
        return fail("the server's refresh clock hardly ran");
    // A notice comes when the server's timer for it fires, a millisecond or two after its
    // blank, and not always in order with another client's drawing at that blank: the blanks
    // are put back on their regular grid, its spacing their mean and its phase the earliest of
    // them (a notice is late, never early). A frame counts in the interval it was seen in.
    const double period = double(blanks.back().ust - blanks.front().ust) /
                          double(blanks.back().msc - blanks.front().msc);
    double phase = double(blanks.front().ust);
    for (const TBlank& b : blanks)
        phase = std::min(phase, double(b.ust) - double(b.msc - blanks.front().msc) * period);
    const auto intervals = std::int64_t(blanks.back().msc - blanks.front().msc);
    std::vector<int> seen(std::size_t(intervals), 0);
    for (const std::int64_t f : frames)
    {
        const auto k = std::int64_t(std::floor((double(f) - phase) / period));
        if (k >= 0 && k < intervals)
            ++seen[std::size_t(k)];
    }
    int one = 0, none = 0, more = 0, counted = 0;
    for (const int n : seen)
    {
        counted += n;
        one += n == 1;
        none += n == 0;
        more += n > 1;
    }
    const auto refreshes = int(intervals);
    std::printf("refreshes=%d one=%d none=%d two_or_more=%d frames=%d\n", refreshes, one, none,
                more, counted);
    xcb_disconnect(c);
    return 0;
}
