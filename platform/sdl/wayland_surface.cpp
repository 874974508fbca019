/*
 * Gives an SDL window on Wayland a pair of shared-memory buffers of our own, handed to SDL as the
 * surface to draw into and committed to the compositor with only the changed rectangles as damage.
 * The registry, wl_shm, the buffers and the frame callbacks all live on a private event queue,
 * which this code dispatches itself. After a present the buffer shown stays busy until the
 * compositor releases it, and each buffer keeps a list of the areas it missed meanwhile. next()
 * therefore switches to the other buffer when the current one is busy, copying those areas in
 * first. ask() and waitUntil() pace frames by the compositor's frame callback.
 */
#include <platform/sdl/wayland_surface.h>

#include <platform/sdl/window_info.h>

#include <SDL.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

constexpr int bytesPerPixel = 4;
constexpr std::int64_t nsPerSecond = 1'000'000'000;
// Past this many areas, what a buffer missed is simply all of it.
constexpr std::size_t missingAreas = 1024;

}  // namespace

std::unique_ptr<TWaylandSurface> TWaylandSurface::open(SDL_Window* window)
{
    // The window must be a Wayland window for its display and surface to be taken.
    const std::optional<SDL_SysWMinfo> info = windowInfo(window, SDL_SYSWM_WAYLAND);
    if (!info)
        return nullptr;
    std::unique_ptr<TWaylandSurface> surface(
        new TWaylandSurface(window, info->info.wl.display, info->info.wl.surface));
    // shm_ is still null here when the registry offered no wl_shm, and no buffers can be made
    // without it.
    if (surface->shm_ == nullptr)
        return nullptr;
    return surface;
}

TWaylandSurface::TWaylandSurface(SDL_Window* window, wl_display* display, wl_surface* surface)
    : TOwnSurface(window), display_(display), surface_(surface)
{
    // The registry, and so wl_shm and every pool and buffer made from it, on our own queue.
    queue_ = wl_display_create_queue(display_);
    // A wrapper of the display routes the registry it creates onto queue_ without moving the
    // display itself off SDL's queue.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    static const wl_registry_listener listener = {onGlobal, onGlobalRemoved};
    wl_registry_add_listener(registry, &listener, this);
    // One round trip on our queue delivers every global, so onGlobal has run before shm_ is
    // checked; the registry is no longer needed once wl_shm is bound.
    wl_display_roundtrip_queue(display_, queue_);
    wl_registry_destroy(registry);
    // Frame callbacks asked through this wrapper arrive on queue_, while attach, damage and commit
    // still go through surface_.
    surfaceOnQueue_ = static_cast<wl_surface*>(wl_proxy_create_wrapper(surface_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(surfaceOnQueue_), queue_);
}

TWaylandSurface::~TWaylandSurface()
{
    // drop() frees the buffers and memory first, so they go before the queue they belong to.
    drop();
    if (frame_ != nullptr)
        wl_callback_destroy(frame_);
    wl_proxy_wrapper_destroy(surfaceOnQueue_);
    if (shm_ != nullptr)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(shm_));  // version 1 has no destroy request
    wl_event_queue_destroy(queue_);
}

void TWaylandSurface::onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                               const char* interface, std::uint32_t)
{
    auto* self = static_cast<TWaylandSurface*>(data);
    // Only the first wl_shm announced is bound, at version 1.
    if (self->shm_ == nullptr && std::string_view(interface) == wl_shm_interface.name)
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

void TWaylandSurface::onRelease(void* data, wl_buffer* buffer)
{
    auto* self = static_cast<TWaylandSurface*>(data);
    // The released buffer may be drawn into again; next() stops switching away from it.
    for (TBuffer& b : self->buffers_)
        if (b.buffer == buffer)
            b.busy = false;
}

void TWaylandSurface::onFrameDone(void* data, wl_callback* callback, std::uint32_t)
{
    auto* self = static_cast<TWaylandSurface*>(data);
    wl_callback_destroy(callback);
    // A callback that is no longer frame_ is only destroyed, which leaves a newer outstanding one
    // in place.
    if (self->frame_ == callback)
        self->frame_ = nullptr;
}

bool TWaylandSurface::ask()
{
    // One callback outstanding at a time: the one asked comes with the next repaint anyway.
    if (frame_ == nullptr)
    {
        static const wl_callback_listener listener = {onFrameDone};
        frame_ = wl_surface_frame(surfaceOnQueue_);
        wl_callback_add_listener(frame_, &listener, this);
        frameCommitted_ = false;
    }
    return true;
}

TRetracePacer::TRetrace::TAnswer TWaylandSurface::waitUntil(std::int64_t deadlineNs)
{
    TFrameTimer::TClock& clock = TFrameTimer::monotonicClock();
    for (;;)
    {
        // Releases and frame callbacks already read are handled before deciding whether the one
        // asked for has come.
        if (wl_display_dispatch_queue_pending(display_, queue_) < 0)
            return TAnswer::failed;
        // One asked for a present that sent nothing (no rows) goes with the next commit: the
        // last picture shown is older, and its repaint has come.
        if (frame_ == nullptr || !frameCommitted_)
            return TAnswer::came;
        const std::int64_t left = deadlineNs - clock.nowNs();
        if (left <= 0)
            return TAnswer::notYet;
        // Events already read for our queue are dispatched first. What the read brings for
        // SDL's queue waits there for SDL's pump.
        if (wl_display_prepare_read_queue(display_, queue_) != 0)
            continue;
        wl_display_flush(display_);
        pollfd readable = {wl_display_get_fd(display_), POLLIN, 0};
        // The remaining time is split for ppoll: 1,500,000,000 ns left gives {1 s, 500,000,000
        // ns}.
        const timespec timeout = {time_t(left / nsPerSecond), long(left % nsPerSecond)};
        if (ppoll(&readable, 1, &timeout, nullptr) > 0)
        {
            if (wl_display_read_events(display_) < 0)
                return TAnswer::failed;
        }
        else
            wl_display_cancel_read(display_);
    }
}

bool TWaylandSurface::make(int width, int height)
{
    // Both buffers live one after the other in a single memfd: at 640 by 480, a pitch of 2,560
    // bytes gives 1,228,800 bytes a buffer and 2,457,600 in all.
    pitch_ = width * bytesPerPixel;
    const std::size_t bufferBytes = std::size_t(pitch_) * std::size_t(height);
    const int file = memfd_create("quorveldan-window", MFD_CLOEXEC);
    if (file < 0)
        return false;
    memoryBytes_ = bufferBytes * buffers_.size();
    void* memory = MAP_FAILED;
    if (ftruncate(file, off_t(memoryBytes_)) == 0)
        memory = mmap(nullptr, memoryBytes_, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (memory == MAP_FAILED)
    {
        close(file);
        memoryBytes_ = 0;
        return false;
    }
    memory_ = static_cast<std::uint8_t*>(memory);
    // The pool takes an int size, so the total must fit in one.
    wl_shm_pool* pool = wl_shm_create_pool(shm_, file, int(memoryBytes_));
    static const wl_buffer_listener listener = {onRelease};
    for (std::size_t i = 0; i < buffers_.size(); ++i)
    {
        // XRGB8888 is the canvas's own 0x00RRGGBB, which every compositor takes.
        buffers_[i].buffer = wl_shm_pool_create_buffer(pool, int(i * bufferBytes), width, height,
                                                       pitch_, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffers_[i].buffer, &listener, this);
        buffers_[i].busy = false;
        buffers_[i].missing.clear();
    }
    // After the pool and the file are closed, the buffers and the mapping still hold the memory.
    wl_shm_pool_destroy(pool);  // the buffers keep the memory
    close(file);
    // Drawing starts in buffer 0, which drawn_ wraps.
    current_ = 0;
    drawn_ = SDL_CreateRGBSurfaceWithFormatFrom(memory_, width, height, bytesPerPixel * 8, pitch_,
                                                SDL_PIXELFORMAT_RGB888);
    return drawn_ != nullptr;
}

void TWaylandSurface::drop()
{
    SDL_FreeSurface(drawn_);
    drawn_ = nullptr;
    for (TBuffer& b : buffers_)
    {
        if (b.buffer != nullptr)
            wl_buffer_destroy(b.buffer);
        b.buffer = nullptr;
    }
    if (memory_ != nullptr)
        munmap(memory_, memoryBytes_);
    memory_ = nullptr;
    memoryBytes_ = 0;
}

SDL_Surface* TWaylandSurface::next()
{
    // Buffers the compositor has let go of since the last frame.
    wl_display_dispatch_queue_pending(display_, queue_);
    // While the compositor still reads the last picture, the next goes into the other buffer,
    // brought up to date first with the rows it missed.
    if (buffers_[current_].busy)
    {
        // Buffer 0 becomes 1 and 1 becomes 0.
        const int last = current_;
        current_ = 1 - current_;
        TBuffer& next = buffers_[current_];
        // Each buffer begins at its index times pitch_ times the height into memory_.
        const std::uint8_t* from = memory_ + std::size_t(last) * std::size_t(pitch_) * height_;
        std::uint8_t* to = memory_ + std::size_t(current_) * std::size_t(pitch_) * height_;
        for (const TArea& area : next.missing)
            for (int y = area.rows.first; y < area.rows.end; ++y)
            {
                const std::size_t at =
                    std::size_t(y) * std::size_t(pitch_) + std::size_t(area.left) * bytesPerPixel;
                std::memcpy(to + at, from + at,
                            std::size_t(area.right - area.left) * bytesPerPixel);
            }
        next.missing.clear();
        // Only the surface's pixel pointer moves; its size and pitch stay those of both buffers.
        drawn_->pixels = to;
    }
    return drawn_;
}

void TWaylandSurface::present(const SDL_Rect* rects, int count)
{
    // With no rectangles nothing is committed, so a frame asked for stays uncommitted and
    // waitUntil reports it as come.
    if (count == 0 || drawn_ == nullptr)
        return;
    TBuffer& shown = buffers_[current_];
    TBuffer& other = buffers_[1 - current_];
    wl_surface_attach(surface_, shown.buffer, 0, 0);
    for (int i = 0; i < count; ++i)
    {
        // Rectangles outside the buffer are clipped, and any that come out empty are skipped.
        const TArea area = clipped(rects[i]);
        if (area.left >= area.right)
            continue;
        wl_surface_damage(surface_, area.left, area.rows.first, area.right - area.left,
                          area.rows.end - area.rows.first);
        // Whatever is damaged in this buffer is what the other buffer lacks when it next becomes
        // current.
        other.missing.push_back(area);
    }
    // Past the cap the list shrinks to a single whole-buffer area, so the next switch copies
    // everything.
    if (other.missing.size() > missingAreas)
        other.missing.assign(1, wholeArea(width_, height_));
    wl_surface_commit(surface_);
    // A callback asked since the last commit is now tied to this commit, and waitUntil waits for
    // it.
    frameCommitted_ = frame_ != nullptr;
    // The buffer stays busy until the compositor's release event clears it in onRelease.
    shown.busy = true;
    wl_display_flush(display_);
}
