// platform/canvas/draw_list.h
// A frame as the canvas records it: a clear, then draws with the state each was made in. Two
// frames drawn alike are the same pixels, and a row is the same wherever the draws that wrote
// it are, in the same order: so a repeated frame need not be drawn again, and only the rows
// whose draws differ need showing again.
#pragma once

#include <platform/canvas/change_map.h>
#include <platform/canvas/raster.h>
#include <platform/row_span.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TShape : std::uint8_t
{
    line,
    oval,
    rect,
    image,
    text,
};

// State a shape does not use is left at its default, so it never tells two draws apart.
// Draws are told apart by the serial numbers of their image and font, never by the addresses,
// which a new image or font may take over from a freed one.
struct TDrawCall
{
    TShape shape = TShape::rect;
    TPen pen;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // a line runs from (x, y) to (w, h)
    const TImage* image = nullptr;
    std::uint64_t imageSerial = 0;              // 0: none
    std::uint64_t fontSerial = 0;               // 0: the built-in font, or a shape without text
    std::uint32_t textStart = 0, textSize = 0;  // in the list's texts
};

class TDrawList
{
public:
    // A list whose frame is unknown until clear().
    TDrawList() = default;
    // A frame cleared to colour with nothing drawn yet.
    explicit TDrawList(std::uint32_t colour) { clear(colour); }

    // Everything recorded so far is covered: the frame is colour with nothing drawn on it.
    void clear(std::uint32_t colour);
    // Forgets the draws: an empty list that starts from whatever the frame holds.
    void reset();
    void add(const TDrawCall& call, std::string_view text = {});
    // Draws the list onto frame (filling it first when the list starts with a clear) and
    // notes where each draw wrote.
    void draw(std::uint32_t* pixels, int width, int height);
    // The same, onto pixels that show shown's frame: where that is a clear of the same colour,
    // only what its draws wrote is filled again, the rest being that colour already.
    void draw(std::uint32_t* pixels, int width, int height, const TDrawList& shown);
    // Appends more, drawn on top of this list's frame, keeping their rows.
    void append(const TDrawList& more);

    bool cleared() const { return cleared_; }
    std::size_t size() const { return calls_.size(); }
    // Both start with the same clear and draw the same: the same pixels.
    bool sameFrame(const TDrawList& other) const;
    // Marks where before's frame and this one's can differ, both drawn on frames of the
    // map's size: everywhere when either list did not start with a clear, or they cleared to
    // different colours.
    void markChanges(const TDrawList& before, TChangeMap& changes) const;
    // Marks where this list's draws wrote.
    void markDrawn(TChangeMap& changes) const;

private:
    bool sameCall(std::size_t i, const TDrawList& other, std::size_t j) const;
    // Where drawn call i wrote.
    void markCall(std::size_t i, TChangeMap& changes) const;
    std::string_view text(const TDrawCall& call) const;
    // Both draw()s: shown is null where what the pixels show is unknown.
    void drawOn(std::uint32_t* pixels, int width, int height, const TDrawList* shown);

    bool cleared_ = false;
    std::uint32_t clearColour_ = 0;
    std::vector<TDrawCall> calls_;
    std::vector<TRowSpan> rows_;        // what each drawn call wrote, empty before draw()
    std::vector<TWrittenBox> boxes_;    // where the drawn calls wrote
    std::vector<std::size_t> boxEnds_;  // per drawn call, one past its last box
    std::string texts_;
};
