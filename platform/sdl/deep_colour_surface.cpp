/*
 * Shows an SDL window's 8-bit picture on an X11 visual of three 10-bit channels. open accepts only
 * an X11 window on a server with MIT-SHM whose red, green and blue masks are each ten unbroken
 * bits. The constructor turns those masks into one lookup table per channel. make creates a
 * shared-memory XImage and an SDL drawing surface of the same size, and drop releases both.
 * present converts each clipped rectangle through the tables into the shared image and sends it to
 * the server; it does nothing while no surface exists.
 */
#include <platform/sdl/deep_colour_surface.h>

#include <platform/sdl/window_info.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <optional>

namespace
{

constexpr int channelBits = 10;
constexpr int bitsPerPixel = 32;

// A mask of channelBits bits in a row, as a 10-bit channel's is.
bool isTenBitField(unsigned long mask)
{
    // Shifting the mask down to bit 0 and adding one gives a power of two only if the set bits are
    // unbroken: 0x3ff00000 becomes 0x3ff, then 0x400, which has one bit set.
    return mask != 0 && std::popcount(mask) == channelBits &&
           std::popcount((mask >> std::countr_zero(mask)) + 1) == 1;
}

}  // namespace

struct TDeepColourSurface::TXlib
{
    Display* display;  // SDL's connection
    Window window;
    Visual* visual;
    GC gc = nullptr;
    XImage* image = nullptr;  // in the shared segment
    XShmSegmentInfo segment = {};
    bool attached = false;  // segment is the server's too
};

std::unique_ptr<TDeepColourSurface> TDeepColourSurface::open(SDL_Window* window)
{
    const std::optional<SDL_SysWMinfo> info = windowInfo(window, SDL_SYSWM_X11);
    if (!info)
        return nullptr;
    Display* display = info->info.x11.display;
    XWindowAttributes attributes;
    if (XShmQueryExtension(display) == False ||
        XGetWindowAttributes(display, info->info.x11.window, &attributes) == 0)
        return nullptr;
    const Visual* visual = attributes.visual;
    // SDL takes a DirectColor visual where there is one, with a colour map of even steps.
    if ((visual->c_class != TrueColor && visual->c_class != DirectColor) ||
        !isTenBitField(visual->red_mask) || !isTenBitField(visual->green_mask) ||
        !isTenBitField(visual->blue_mask))
        return nullptr;
    // Only the first three members are given; gc, image, segment and attached keep their defaults
    // until the constructor and make fill them.
    auto x = std::make_unique<TXlib>(TXlib{display, info->info.x11.window, attributes.visual});
    return std::unique_ptr<TDeepColourSurface>(new TDeepColourSurface(window, std::move(x)));
}

TDeepColourSurface::TDeepColourSurface(SDL_Window* window, std::unique_ptr<TXlib> x)
    : TOwnSurface(window), x_(std::move(x))
{
    const unsigned long masks[] = {x_->visual->red_mask, x_->visual->green_mask,
                                   x_->visual->blue_mask};
    for (std::size_t channel = 0; channel < widened_.size(); ++channel)
    {
        const int shift = std::countr_zero(masks[channel]);
        // The top bits repeated below: 0 stays 0, 255 becomes 1023.
        for (std::uint32_t value = 0; value < 256; ++value)
            widened_[channel][value] = ((value << 2) | (value >> 6)) << shift;
    }
    x_->gc = XCreateGC(x_->display, x_->window, 0, nullptr);
}

TDeepColourSurface::~TDeepColourSurface()
{
    drop();
    XFreeGC(x_->display, x_->gc);
}

bool TDeepColourSurface::make(int width, int height)
{
    XShmSegmentInfo& segment = x_->segment;  // zeroed by drop()
    // Depth 30 matches the visual checked in open. The image is created without pixel memory,
    // which the shared segment supplies below.
    x_->image = XShmCreateImage(x_->display, x_->visual, 30, ZPixmap, nullptr, &segment,
                                unsigned(width), unsigned(height));
    // present writes whole 32-bit words, so a server that lays out pixels at any other size is
    // refused.
    if (x_->image == nullptr || x_->image->bits_per_pixel != bitsPerPixel)
        return false;
    // The size uses the image's own row stride, which may be wider than width times four bytes.
    segment.shmid =
        shmget(IPC_PRIVATE, std::size_t(x_->image->bytes_per_line) * std::size_t(height),
               IPC_CREAT | 0600);
    if (segment.shmid < 0)
        return false;
    void* memory = shmat(segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1))
    {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        return false;
    }
    segment.shmaddr = x_->image->data = static_cast<char*>(memory);
    segment.readOnly = False;
    if (XShmAttach(x_->display, &segment) == False)
    {
        // Marking the segment for removal here means it is released once our own mapping is
        // detached.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        return false;
    }
    x_->attached = true;
    // Once the server has attached it, the segment goes when both let go of it.
    XSync(x_->display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    // The drawing surface is 8-bit RGB888, red in bits 16 to 23, green in 8 to 15 and blue in 0 to
    // 7, which are the shifts present reads.
    drawn_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, bitsPerPixel, SDL_PIXELFORMAT_RGB888);
    return drawn_ != nullptr;
}

void TDeepColourSurface::drop()
{
    SDL_FreeSurface(drawn_);
    drawn_ = nullptr;
    // The server lets go first, then our mapping, and then the image whose data pointed into it.
    if (x_->attached)
        XShmDetach(x_->display, &x_->segment);
    x_->attached = false;
    if (x_->segment.shmaddr != nullptr)
        shmdt(x_->segment.shmaddr);
    // Clearing the record nulls shmaddr, so a repeated drop does not detach twice, and make starts
    // from a clean segment.
    x_->segment = {};
    if (x_->image != nullptr)
    {
        x_->image->data = nullptr;  // the segment's, not Xlib's to free
        XDestroyImage(x_->image);
    }
    x_->image = nullptr;
}

SDL_Surface* TDeepColourSurface::next()
{
    return drawn_;
}

void TDeepColourSurface::present(const SDL_Rect* rects, int count)
{
    XImage* image = x_->image;
    if (drawn_ == nullptr || image == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const TArea area = clipped(rects[i]);
        if (area.left >= area.right)
            continue;
        // Only pixels inside the clipped area are converted, so the rest of the shared image keeps
        // what earlier presents wrote there.
        const int first = area.rows.first, end = area.rows.end;
        const int left = area.left, right = area.right;
        for (int y = first; y < end; ++y)
        {
            const auto* in = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(drawn_->pixels) +
                std::ptrdiff_t(y) * drawn_->pitch);
            auto* out = reinterpret_cast<std::uint32_t*>(image->data +
                                                         std::ptrdiff_t(y) * image->bytes_per_line);
            for (int x = left; x < right; ++x)
            {
                const std::uint32_t pixel = in[x];
                // With masks 0x3ff00000, 0xffc00 and 0x3ff, the pixel 0x00ff8000 becomes
                // 0x3ff00000 | (514 << 10) | 0 = 0x3ff80800.
                out[x] = widened_[0][(pixel >> 16) & 0xff] | widened_[1][(pixel >> 8) & 0xff] |
                         widened_[2][pixel & 0xff];
            }
        }
        // Each rectangle is sent as soon as it is converted. False asks for no completion event,
        // so only the XSync below stops the next frame from writing into memory the server may
        // still be reading.
        XShmPutImage(x_->display, x_->window, x_->gc, image, left, first, left, first,
                     unsigned(right - left), unsigned(end - first), False);
    }
    // As SDL's surface does: the server has the picture before the next is drawn, and a
    // present of no rows still meets the X error of a window another program took away.
    XSync(x_->display, False);
}
