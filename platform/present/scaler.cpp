// platform/present/scaler.cpp
#include <platform/present/scaler.h>

#include <platform/present/box_scaler.h>
#include <platform/present/nearest_scaler.h>

// Nearest texel only when neither axis shrinks. A target smaller along either axis, even if larger
// along the other, gets the area average.
std::unique_ptr<TScaler> makeScaler(int sourceWidth, int sourceHeight, int targetWidth,
                                    int targetHeight)
{
    if (targetWidth >= sourceWidth && targetHeight >= sourceHeight)
        return std::make_unique<TNearestScaler>(sourceWidth, sourceHeight, targetWidth,
                                                targetHeight);
    return std::make_unique<TBoxScaler>(sourceWidth, sourceHeight, targetWidth, targetHeight);
}
