// platform/row_span.h
#pragma once

// Rows [first, end) of a frame.
struct TRowSpan
{
    int first = 0;
    int end = 0;

    bool operator==(const TRowSpan&) const = default;
};
