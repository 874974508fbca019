// game/framed_box.h
// The white box in a one-pixel black frame that the panels, the pause caption, the help card
// and the watch mark are drawn in.
#pragma once

#include <platform/canvas.h>

// Fills x, y, width x height white inside a black frame one pixel wide around it, and leaves
// the draw colour black for the texts that go in it.
inline void DrawFramedBox(TCanvas& canvas, float x, float y, float width, float height)
{
    canvas.setDrawColor(0, 0, 0);
    canvas.drawRect(x - 1.0f, y - 1.0f, width + 2.0f, height + 2.0f);
    canvas.setDrawColor(255, 255, 255);
    canvas.drawRect(x, y, width, height);
    canvas.setDrawColor(0, 0, 0);
}
