// platform/sdl/wayland_surface.h
// The window surface on Wayland, in shared-memory buffers of our own. SDL 2's Wayland driver
// has none: the one SDL makes over OpenGL is, without a GPU, Mesa's software rasteriser's work
// on the CPU while the picture moves, where these cost what X11's shared memory does.
// Its refresh is the compositor's: a frame callback comes with the repaint that shows a
// commit, and never while nobody sees the window (hidden, minimised, on no output).
#pragma once

#include <platform/area.h>
#include <platform/sdl/own_surface.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;
struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;

class TWaylandSurface : public TOwnSurface, public TRetracePacer::TRetrace
{
public:
    // Null unless window is a Wayland window and the compositor offers shared memory.
    static std::unique_ptr<TWaylandSurface> open(SDL_Window* window);
    ~TWaylandSurface() override;
    TWaylandSurface(const TWaylandSurface&) = delete;
    TWaylandSurface& operator=(const TWaylandSurface&) = delete;

    void present(const SDL_Rect* rects, int count) override;
    TRetracePacer::TRetrace* retrace() override { return this; }
    // A frame callback with the next commit.
    bool ask() override;
    // The last one asked for; failed when the connection to the compositor broke.
    TAnswer waitUntil(std::int64_t deadlineNs) override;

private:
    struct TBuffer
    {
        wl_buffer* buffer = nullptr;
        bool busy = false;  // the compositor reads it until it lets it go
        // What the other buffer was given since this one last had it, clipped to the buffer.
        std::vector<TArea> missing;
    };

    TWaylandSurface(SDL_Window* window, wl_display* display, wl_surface* surface);
    bool make(int width, int height) override;
    void drop() override;
    SDL_Surface* next() override;

    static void onGlobal(void* data, struct wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemoved(void*, struct wl_registry*, std::uint32_t) {}
    static void onRelease(void* data, wl_buffer* buffer);
    static void onFrameDone(void* data, wl_callback* callback, std::uint32_t time);

    wl_display* display_;
    wl_surface* surface_;
    wl_event_queue* queue_ = nullptr;       // ours, so SDL's event pump never handles our events
    wl_surface* surfaceOnQueue_ = nullptr;  // surface_, making its frame callbacks on queue_
    wl_callback* frame_ = nullptr;          // the frame callback still to come
    bool frameCommitted_ = false;           // frame_ went with a commit, not only asked for
    wl_shm* shm_ = nullptr;
    std::array<TBuffer, 2> buffers_;
    std::uint8_t* memory_ = nullptr;  // both buffers, one after the other
    std::size_t memoryBytes_ = 0;
    SDL_Surface* drawn_ = nullptr;  // wraps the buffer being drawn into
    int current_ = 0;               // the buffer drawn into, and last presented
    int pitch_ = 0;
};
