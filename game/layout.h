// game/layout.h
// Where the game puts things, in frame pixels: the few measures the asset generator's pictures
// and the benchmarks are drawn to as well.
#pragma once

// The bar runs between the two rails, from (barLeftX, leftY) to (barRightX, rightY).
constexpr float barLeftX = 100.0f;
constexpr float barRightX = 700.0f;
constexpr float barLength = barRightX - barLeftX;
// A ball put back starts here, near the right rail.
constexpr float ballStartX = 650.0f;
// The ball and the holes are drawn at this scale: the ball's 16-pixel radius is 12 on screen.
constexpr float imageScale = 0.75f;
// A star marker is drawn this many pixels above its hole's centre, under the hole.
constexpr int starRaise = 3;
