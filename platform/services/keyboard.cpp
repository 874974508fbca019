/*
 * Keeps, for each key, a bitmask of the sources holding it and a press count. Every entry point
 * silently drops keys and sources outside the table, and keyHitCount returns the count and clears
 * it.
 */
#include <platform/services/keyboard.h>

#include <limits>

// Each holders_ entry is a byte, with one bit for each source.
static_assert(TKeyboard::sourceCount <= 8, "one bit of holders_ per source");

namespace
{
bool isKey(int key)
{
    return key >= 0 && key < TKeyboard::keyCount;
}

bool isSource(int source)
{
    return source >= 0 && source < TKeyboard::sourceCount;
}
}  // namespace

void TKeyboard::hold(int key, int source, bool counted)
{
    if (!isKey(key) || !isSource(source))
        return;
    // For example, source 2 sets bit value 4.
    holders_[key] |= std::uint8_t(1u << source);
    // Held at the top rather than wrapping to a negative count.
    if (counted && hits_[key] < std::numeric_limits<int>::max())
        ++hits_[key];
}

void TKeyboard::press(int key, int source)
{
    hold(key, source, true);
}

void TKeyboard::repeat(int key, int source)
{
    hold(key, source, false);
}

void TKeyboard::tap(int key, int source)
{
    press(key, source);
    release(key, source);
}

void TKeyboard::release(int key, int source)
{
    if (isKey(key) && isSource(source))
        holders_[key] &= std::uint8_t(~(1u << source));
}

void TKeyboard::setHeld(int key, bool held, int source)
{
    // Only this source's own bit makes it a repeat; a key held by another source still counts as a
    // press here.
    if (!held)
        release(key, source);
    else if (isKey(key) && isSource(source) && (holders_[key] & (1u << source)) != 0)
        repeat(key, source);
    else
        press(key, source);
}

void TKeyboard::clearAll()
{
    holders_.fill(0);
    hits_.fill(0);
}

bool TKeyboard::isKeyDown(int key) const
{
    return isKey(key) && holders_[key] != 0;
}

int TKeyboard::keyHitCount(int key)
{
    if (!isKey(key))
        return 0;
    const int hits = hits_[key];
    hits_[key] = 0;
    return hits;
}
