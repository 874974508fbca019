// platform/present/screen_rect.h
// Where the picture goes on a screen of any size, and where a window without a window
// manager goes when the screen changes under it.
#pragma once

struct TScreenRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const TScreenRect&) const = default;
};

// The largest rectangle of the width x height aspect that fits the screen, centred; the
// remainder of an odd margin goes right or below.
TScreenRect letterbox(int screenWidth, int screenHeight, int width, int height);

// Where a full-screen window goes when the screen (every monitor) changes from oldWidth x
// oldHeight to newWidth x newHeight: covering the whole old screen, it covers the whole new
// one; covering one monitor of several, it keeps its place, cut to the new screen, or covers
// the new screen when nothing of it would be left.
TScreenRect windowOnResizedScreen(const TScreenRect& window, int oldWidth, int oldHeight,
                                  int newWidth, int newHeight);
