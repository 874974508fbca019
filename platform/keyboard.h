// platform/keyboard.h
// Key state by Windows virtual-key code (Escape 27, Space 32, arrows 37-40, '0'-'9' 48-57,
// 'A'-'Z' 65-90). The code names a key by its label, whatever the layout. A code outside
// 0 .. keyCount - 1 is ignored: never down, never pressed.
#pragma once

#include <array>

class TKeyboard
{
public:
    static constexpr int keyCount = 256;

    // A press that is an auto-repeat of a held key adds nothing.
    void press(int key, bool repeat);
    void release(int key);
    // Focus lost: every key released and every press count dropped.
    void clearAll();

    bool isKeyDown(int key) const;
    // Presses since the previous call for that key; the call resets the count.
    int keyHitCount(int key);

private:
    std::array<bool, keyCount> down_{};
    std::array<int, keyCount> hits_{};
};
