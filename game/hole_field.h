// game/hole_field.h
// The holes of the playfield and how they are drawn.
#pragma once

#include <platform/canvas.h>
#include <platform/image.h>

#include <memory>
#include <vector>

struct THole
{
    int x = 0;      // world x of the centre
    int y = 0;      // world y of the centre; negative lies above the first screen
    int stars = 0;  // 0 is a plain hole; cleared once the ball has dropped in
};

// Shared: the list owns its holes, and the game keeps the one the ball last dropped into.
using THolePtr = std::shared_ptr<THole>;

class THoleList
{
public:
    // Appended holes are iterated in insertion order.
    void Append(THolePtr hole) { holes_.push_back(std::move(hole)); }
    const std::vector<THolePtr>& holes() const { return holes_; }

    // Star markers first, 3 px above their holes, in whatever scale, colour and blend mode
    // are current; then every hole at three-quarter size with alpha blending; ends at scale 1.
    // scroll is the view offset truncated to whole pixels.
    void DrawHoles(TCanvas& canvas, const TImage* starImage, const TImage* holeImage,
                   int scroll) const;

private:
    std::vector<THolePtr> holes_;  // null entries are skipped
};
