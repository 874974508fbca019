// platform/canvas.h
// The software frame the game draws into: deterministic, so a frame can be checked pixel by
// pixel. Pixel (i, j) covers [i, i+1) x [j, j+1). A filled shape sets the pixels whose centres
// it contains; a centre exactly on a left or top edge is inside, on a right or bottom edge
// outside, so shapes sharing an edge neither overlap nor leave a gap. Every shape is clipped to
// the frame before it is rasterised: any coordinate (huge, negative, infinite, NaN) costs
// nothing and never writes outside the buffer.
//
// Draws are recorded, and rasterised when the pixels are next looked at: a frame drawn exactly
// as the one before it costs no rasterising at all, and the canvas knows where a frame
// changed without comparing pixels. So an image or font drawn must live, unchanged, until the
// pixels are looked at. Frames tell images and fonts apart by their serial numbers, so a new
// one made where a freed one was is still drawn as new. And the canvas knows, from where each
// draw wrote, which areas of the frame can have changed.
#pragma once

#include <platform/area.h>
#include <platform/font.h>
#include <platform/image.h>
#include <platform/pen.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

enum class TShape : std::uint8_t;
class TChangeMap;

class TCanvas
{
public:
    // Starts with colour white, clear colour black, mode masked, scale 1, line width 1, the
    // built-in font, and a black frame.
    explicit TCanvas(int width = 800, int height = 600);
    ~TCanvas();
    TCanvas(TCanvas&&) noexcept;
    TCanvas& operator=(TCanvas&&) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    // 0x00RRGGBB, width() per row, rows top down; the address holds until the canvas is
    // assigned to.
    const std::uint32_t* pixels() const
    {
        if (pending_)
            rasterise();
        return frame_.data();
    }
    // (x, y) must lie inside the frame: 0 <= x < width(), 0 <= y < height(); not checked.
    std::uint32_t pixel(int x, int y) const { return pixels()[std::size_t(y) * width_ + x]; }
    // The areas whose pixels may have changed since the last call: none empty, none
    // overlapping, in order of their first rows; on the first call, the whole frame. For
    // whoever shows the frame.
    const std::vector<TArea>& takeChangedAreas();

    void setClearColor(int r, int g, int b);
    void clearFrame();
    // Fills shapes; multiplies image and glyph colours by colour / 255.
    void setDrawColor(int r, int g, int b);
    void setBlendMode(TBlendMode mode);
    // Scales images about their handle, and rectangles and ovals about their (x, y). Lines and
    // text are always drawn at scale 1. A draw whose scale or coordinates are not finite, or
    // whose size times scale is not positive, draws nothing.
    void setDrawScale(float sx, float sy);
    void setLineWidth(float w);
    // Null selects the built-in 8 x 16 font. The font must outlive its use.
    void setTextFont(const TFont* font);

    // Width 1 or less: a one-pixel line, both end pixels set; one pixel per column from
    // floor(x1) to floor(x2) (per row when steeper than 45 degrees), taken where the line
    // crosses that column's centre. Wider: the filled quadrilateral whose ends are segments of
    // length w centred on the end points, vertical when the line is no steeper than 45
    // degrees, else horizontal.
    void drawLine(float x1, float y1, float x2, float y2);
    // Filled ellipse inscribed in the box, as a polygon of 16, 32, 64 or 128 vertices (about
    // one per 4 pixels of perimeter), the first on the right.
    void drawOval(float x, float y, float w, float h);
    // Filled box (x, y) - (x + w, y + h).
    void drawRect(float x, float y, float w, float h);
    // Handle on (x, y), scaled about the handle; null draws nothing. Every pixel whose centre
    // lies in the scaled rectangle samples the image bilinearly (premultiplied, edge texels
    // repeated), multiplied by the draw colour. Mode masked sets the pixels whose filtered
    // alpha is at least 128, opaque.
    void drawImage(const TImage* image, float x, float y);
    // (x, y) is the line's top-left, rounded down to whole pixels, the baseline one ascent
    // lower; whole-pixel advances. Glyph coverage blends the draw colour in (mode alpha) or
    // sets it where coverage is at least 128 (mode masked).
    void drawText(std::string_view text, float x, float y);

    // imagesOverlap at the current scale.
    bool imagesOverlap(const TImage& a, int ax, int ay, const TImage& b, int bx, int by) const;

private:
    // The draw lists: what the pixels show, and what was drawn since.
    struct TDraws;

    void record(TShape shape, float x, float y, float w, float h, const TImage* image = nullptr,
                std::string_view text = {});
    // Draws what was recorded since the pixels were last looked at (pending_ is set).
    void rasterise() const;

    int width_;
    int height_;
    TPen pen_;
    std::uint32_t clearColour_ = 0;
    // What the pixels show, and what was drawn since: pixel reads rasterise it, so they are
    // const to the caller but not to these.
    mutable std::vector<std::uint32_t> frame_;
    mutable bool pending_ = false;  // a clear or a draw recorded since
    std::unique_ptr<TDraws> draws_;
    std::unique_ptr<TChangeMap> changes_;
};
