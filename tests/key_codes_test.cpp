// tests/key_codes_test.cpp
#include <platform/sdl/key_codes.h>

#include <platform/virtual_keys.h>

#include <SDL.h>

#include <gtest/gtest.h>

TEST(KeyCodes, SdlKeysByLabelToVirtualKeys)
{
    struct Case
    {
        int sdl;
        int want;
        const char* what;
    };
    const Case cases[] = {
        {SDLK_a, keyA, "letters by their upper-case code, not SDL's lower-case one"},
        {SDLK_z, keyZ, "the last letter"},
        {SDLK_0, key0, "digits"},
        {SDLK_9, key0 + 9, "the last digit"},
        {SDLK_F1, keyF1, "F1"},
        {SDLK_F12, keyF1 + 11, "F12, the end of the range"},
        {SDLK_ESCAPE, keyEscape, "Escape"},
        {SDLK_SPACE, keySpace, "Space"},
        {SDLK_RETURN, keyReturn, "Return"},
        {SDLK_KP_ENTER, keyReturn, "the keypad's Enter as Return"},
        {SDLK_BACKSPACE, keyBackspace, "Backspace"},
        {SDLK_TAB, keyTab, "Tab"},
        {SDLK_LEFT, keyLeft, "Left"},
        {SDLK_UP, keyUp, "Up"},
        {SDLK_RIGHT, keyRight, "Right"},
        {SDLK_DOWN, keyDown, "Down"},
        {SDLK_F13, -1, "F13: past F12"},
        {SDLK_LSHIFT, -1, "a key the game has no code for"},
        {'A', -1, "SDL never sends upper-case letters: 'A' is no key"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(virtualKeyFromSdl(c.sdl), c.want);
    }
}
