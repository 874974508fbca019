// platform/scaler.cpp
#include <platform/scaler.h>

#include <platform/box_scaler.h>
#include <platform/nearest_scaler.h>

std::unique_ptr<TScaler> makeScaler(int sourceWidth, int sourceHeight, int targetWidth,
                                    int targetHeight)
{
    // Nearest scaling is used only when neither side shrinks: 320x200 to 640x400 takes it, while
    // 640x400 to 320x400 halves the width and falls through to the box scaler.
    if (targetWidth >= sourceWidth && targetHeight >= sourceHeight)
        return std::make_unique<TNearestScaler>(sourceWidth, sourceHeight, targetWidth,
                                                targetHeight);
    return std::make_unique<TBoxScaler>(sourceWidth, sourceHeight, targetWidth, targetHeight);
}
