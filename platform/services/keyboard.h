// platform/services/keyboard.h
// Key state by Windows virtual-key code (Escape 27, Space 32, arrows 37-40, '0'-'9' 48-57,
// 'A'-'Z' 65-90). The code names a key by its label, whatever the layout. A code outside
// 0 .. keyCount - 1 is ignored: never down, never pressed.
// Keys are held by sources: the keyboard and up to seven gamepads. A key is down while any
// source holds it, so letting go of it on one source leaves another's hold alone.
#pragma once

#include <array>
#include <cstdint>

class TKeyboard
{
public:
    static constexpr int keyCount = 256;
    static constexpr int sourceCount = 8;
    static constexpr int keyboardSource = 0;

    // A source outside 0 .. sourceCount - 1 is ignored like a code outside the table.
    // A key going down: held by the source and counted as one press.
    void press(int key, int source = keyboardSource);
    // The auto-repeat of a held key: held (again, should its release have been lost), never
    // counted.
    void repeat(int key, int source = keyboardSource);
    // Pressed and let go at once: counted, and no longer held by the source.
    void tap(int key, int source = keyboardSource);
    void release(int key, int source = keyboardSource);
    // A key from a feed that only tells whether it is held this pass (a script, a recording):
    // released when not held, a repeat while the source already holds it, else a press.
    void setHeld(int key, bool held, int source = keyboardSource);
    // Focus lost: every key released on every source and every press count dropped.
    void clearAll();

    bool isKeyDown(int key) const;
    // Presses since the previous call for that key, from all sources together; the call
    // resets the count.
    int keyHitCount(int key);

private:
    void hold(int key, int source, bool counted);

    std::array<std::uint8_t, keyCount> holders_{};  // bit s: held by source s
    std::array<int, keyCount> hits_{};
};
