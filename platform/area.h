// platform/area.h
#pragma once

#include <platform/row_span.h>

// Columns [left, right) of rows [rows.first, rows.end) of a frame.
struct TArea
{
    TRowSpan rows;
    int left = 0;
    int right = 0;

    bool operator==(const TArea&) const = default;
};

// All of a width x height frame.
inline TArea wholeArea(int width, int height)
{
    return {{0, height}, 0, width};
}
