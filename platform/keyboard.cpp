/*
 * Keeps a held flag and a press count for each key code; keyHitCount reads the count and zeroes
 * it. Every entry point ignores codes outside 0 .. keyCount - 1.
 */
#include <platform/keyboard.h>

#include <limits>

namespace
{
bool isKey(int key)
{
    return key >= 0 && key < TKeyboard::keyCount;
}
}  // namespace

void TKeyboard::press(int key, bool repeat)
{
    if (!isKey(key))
        return;
    // An auto-repeat still marks the key held; only the press count skips it.
    down_[key] = true;
    // Held at the top rather than wrapping to a negative count.
    if (!repeat && hits_[key] < std::numeric_limits<int>::max())
        ++hits_[key];
}

void TKeyboard::release(int key)
{
    if (isKey(key))
        down_[key] = false;
}

void TKeyboard::clearAll()
{
    down_.fill(false);
    hits_.fill(0);
}

bool TKeyboard::isKeyDown(int key) const
{
    return isKey(key) && down_[key];
}

int TKeyboard::keyHitCount(int key)
{
    if (!isKey(key))
        return 0;
    const int hits = hits_[key];
    hits_[key] = 0;
    return hits;
}
