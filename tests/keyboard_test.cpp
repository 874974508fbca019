#include <platform/services/keyboard.h>

#include <platform/virtual_keys.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// One letter an event on key A: p press, r auto-repeat, t tap, u release, c focus lost; h and
// n a feed's pass with the key held and not held.
void play(TKeyboard& keys, const std::string& events)
{
    for (char e : events)
    {
        if (e == 'p')
            keys.press(keyA);
        else if (e == 'r')
            keys.repeat(keyA);
        else if (e == 't')
            keys.tap(keyA);
        else if (e == 'u')
            keys.release(keyA);
        else if (e == 'c')
            keys.clearAll();
        else if (e == 'h' || e == 'n')
            keys.setHeld(keyA, e == 'h');
    }
}
}  // namespace

TEST(Keyboard, PressesCountedRepeatsNot)
{
    struct Case
    {
        const char* events;
        bool wantDown;
        int wantHits;
    };
    const Case cases[] = {
        {"", false, 0},    {"p", true, 1},
        {"pu", false, 1},  {"pupu", false, 2},
        {"prrr", true, 1}, {"prrrurr", true, 1},  // a repeat after a lost release still means held
        {"pp", true, 2},  // a second press without a release between is a press
        {"ppc", false, 0}, {"pcp", true, 1},
        {"t", false, 1},   {"ptr", true, 2},    // a tap lets go of a hold; a repeat takes it again
        {"hhh", true, 1},  {"hnhn", false, 2},  // a feed's hold is one press until let go
        {"ph", true, 1},   {"thn", false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.events);
        TKeyboard keys;
        play(keys, c.events);
        EXPECT_EQ(keys.isKeyDown(keyA), c.wantDown);
        EXPECT_EQ(keys.keyHitCount(keyA), c.wantHits);
        EXPECT_EQ(keys.keyHitCount(keyA), 0);         // the read reset it
        EXPECT_EQ(keys.isKeyDown(keyA), c.wantDown);  // but left the key as it is
        EXPECT_FALSE(keys.isKeyDown(keyZ));
        EXPECT_EQ(keys.keyHitCount(keyZ), 0);
    }
}

TEST(Keyboard, KeysAreIndependent)
{
    TKeyboard keys;
    keys.press(keyA);
    keys.press(keyZ);
    keys.release(keyZ);
    keys.press(keyZ);
    EXPECT_EQ(keys.keyHitCount(keyZ), 2);
    EXPECT_EQ(keys.keyHitCount(keyA), 1);
    keys.release(keyA);
    EXPECT_FALSE(keys.isKeyDown(keyA));
    EXPECT_TRUE(keys.isKeyDown(keyZ));
}

TEST(Keyboard, CodesOutsideTheTableAreIgnored)
{
    TKeyboard keys;
    for (int code : {-1, -1000, TKeyboard::keyCount, 1 << 20})
    {
        SCOPED_TRACE(code);
        keys.press(code);
        keys.release(code);
        EXPECT_FALSE(keys.isKeyDown(code));
        EXPECT_EQ(keys.keyHitCount(code), 0);
    }
    for (int code : {0, TKeyboard::keyCount - 1})
    {
        SCOPED_TRACE(code);
        keys.press(code);
        EXPECT_TRUE(keys.isKeyDown(code));
        EXPECT_EQ(keys.keyHitCount(code), 1);
    }
}

// The keyboard and a gamepad both holding A: each release lets go of its own hold only.
TEST(Keyboard, SourcesHoldKeysSeparately)
{
    constexpr int pad = 1;
    constexpr int lastPad = TKeyboard::sourceCount - 1;
    TKeyboard keys;
    keys.press(keyA);
    keys.press(keyA, pad);
    EXPECT_EQ(keys.keyHitCount(keyA), 2);  // two presses, one from each
    keys.release(keyA, pad);
    EXPECT_TRUE(keys.isKeyDown(keyA));  // the keyboard still holds it
    keys.press(keyA, pad);
    keys.release(keyA);
    EXPECT_TRUE(keys.isKeyDown(keyA));  // and now the pad does
    keys.release(keyA, lastPad);        // a release from a source that never held it
    EXPECT_TRUE(keys.isKeyDown(keyA));
    keys.release(keyA, pad);
    EXPECT_FALSE(keys.isKeyDown(keyA));

    keys.press(keyUp, pad);
    keys.setHeld(keyUp, true);  // the pad's hold is not the keyboard's: a press of its own
    EXPECT_EQ(keys.keyHitCount(keyUp), 2);
    keys.setHeld(keyUp, false);
    EXPECT_TRUE(keys.isKeyDown(keyUp));

    keys.press(keyZ, lastPad);
    keys.press(keyA, pad);
    keys.clearAll();  // focus lost lets go of every source's keys
    EXPECT_FALSE(keys.isKeyDown(keyZ));
    EXPECT_FALSE(keys.isKeyDown(keyA));
    EXPECT_EQ(keys.keyHitCount(keyZ), 0);

    for (int source : {-1, TKeyboard::sourceCount, 1 << 20})
    {
        SCOPED_TRACE(source);
        keys.press(keyA, source);
        EXPECT_FALSE(keys.isKeyDown(keyA));
        EXPECT_EQ(keys.keyHitCount(keyA), 0);
    }
}
