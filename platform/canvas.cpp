// platform/canvas.cpp
#include <platform/canvas.h>

#include <platform/canvas/draw_list.h>

#include <algorithm>

namespace
{

// A frame drawn on and looked at over and over without a clear (not the game's way) stops
// being compared with the next after this many draws, so its record cannot grow for ever.
constexpr std::size_t maxComparedDraws = 1 << 16;

std::uint32_t packColour(int r, int g, int b)
{
    return std::uint32_t(std::clamp(r, 0, 255)) << 16 | std::uint32_t(std::clamp(g, 0, 255)) << 8 |
           std::uint32_t(std::clamp(b, 0, 255));
}

}  // namespace

struct TCanvas::TDraws
{
    TDrawList shown;
    TDrawList pending;
};

// A new frame is black: as if cleared to black, with nothing drawn.
TCanvas::TCanvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      frame_(std::size_t(width_) * std::size_t(height_), 0),
      draws_(std::make_unique<TDraws>(TDraws{TDrawList(0), TDrawList()})),
      changes_(std::make_unique<TChangeMap>(width_, height_))
{
}

TCanvas::~TCanvas() = default;
TCanvas::TCanvas(TCanvas&&) noexcept = default;
TCanvas& TCanvas::operator=(TCanvas&&) noexcept = default;

void TCanvas::setClearColor(int r, int g, int b)
{
    clearColour_ = packColour(r, g, b);
}

void TCanvas::clearFrame()
{
    draws_->pending.clear(clearColour_);
    pending_ = true;
}

void TCanvas::setDrawColor(int r, int g, int b)
{
    pen_.colour = packColour(r, g, b);
}

void TCanvas::setBlendMode(TBlendMode mode)
{
    pen_.mode = mode;
}

void TCanvas::setDrawScale(float sx, float sy)
{
    pen_.scaleX = sx;
    pen_.scaleY = sy;
}

void TCanvas::setLineWidth(float w)
{
    pen_.lineWidth = w;
}

void TCanvas::setTextFont(const TFont* font)
{
    pen_.font = font;
}

void TCanvas::record(TShape shape, float x, float y, float w, float h, const TImage* image,
                     std::string_view text)
{
    // Only what the shape uses, the rest left at its default: a draw then matches the same
    // draw made in another state.
    TDrawCall call{shape, TPen{}, x, y, w, h, image};
    if (image)
        call.imageSerial = image->serial.value();
    call.pen.colour = pen_.colour;
    if (shape == TShape::image || shape == TShape::text)
        call.pen.mode = pen_.mode;
    if (shape == TShape::oval || shape == TShape::rect || shape == TShape::image)
    {
        call.pen.scaleX = pen_.scaleX;
        call.pen.scaleY = pen_.scaleY;
    }
    if (shape == TShape::line)
        call.pen.lineWidth = pen_.lineWidth;
    if (shape == TShape::text)
    {
        call.pen.font = pen_.font;
        call.fontSerial = pen_.font ? pen_.font->serial() : 0;
    }
    draws_->pending.add(call, text);
    pending_ = true;
}

void TCanvas::drawLine(float x1, float y1, float x2, float y2)
{
    record(TShape::line, x1, y1, x2, y2);
}

void TCanvas::drawOval(float x, float y, float w, float h)
{
    record(TShape::oval, x, y, w, h);
}

void TCanvas::drawRect(float x, float y, float w, float h)
{
    record(TShape::rect, x, y, w, h);
}

void TCanvas::drawImage(const TImage* image, float x, float y)
{
    record(TShape::image, x, y, 0.0f, 0.0f, image);
}

void TCanvas::drawText(std::string_view text, float x, float y)
{
    record(TShape::text, x, y, 0.0f, 0.0f, nullptr, text);
}

void TCanvas::rasterise() const
{
    pending_ = false;
    TDrawList& shown = draws_->shown;
    TDrawList& pending = draws_->pending;
    if (pending.sameFrame(shown))
    {
        pending.reset();  // the pixels show it already
        return;
    }
    pending.draw(frame_.data(), width_, height_, shown);
    if (pending.cleared())
    {
        pending.markChanges(shown, *changes_);
        std::swap(shown, pending);
    }
    else
    {
        pending.markDrawn(*changes_);
        // What the pixels show is now both lists, one drawn over the other.
        if (shown.cleared() && shown.size() + pending.size() <= maxComparedDraws)
            shown.append(pending);
        else
            shown.reset();
    }
    pending.reset();
}

const std::vector<TArea>& TCanvas::takeChangedAreas()
{
    pixels();
    return changes_->take();
}

bool TCanvas::imagesOverlap(const TImage& a, int ax, int ay, const TImage& b, int bx, int by) const
{
    return ::imagesOverlap(a, ax, ay, b, bx, by, pen_.scaleX, pen_.scaleY);
}
