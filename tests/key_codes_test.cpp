// tests/key_codes_test.cpp
#include <platform/sdl/key_codes.h>

#include <SDL.h>

#include <gtest/gtest.h>

TEST(KeyCodes, SdlKeysByLabelToVirtualKeys)
{
    struct Case { int sdl; int want; const char* what; };
    const Case cases[] = {
        {SDLK_a, 65, "letters by their upper-case code, not SDL's lower-case one"},
        {SDLK_z, 90, "the last letter"},
        {SDLK_0, 48, "digits"},
        {SDLK_9, 57, "the last digit"},
        {SDLK_F1, 112, "F1"},
        {SDLK_F12, 123, "F12, the end of the range"},
        {SDLK_ESCAPE, 27, "Escape"},
        {SDLK_SPACE, 32, "Space"},
        {SDLK_RETURN, 13, "Return"},
        {SDLK_KP_ENTER, 13, "the keypad's Enter as Return"},
        {SDLK_BACKSPACE, 8, "Backspace"},
        {SDLK_TAB, 9, "Tab"},
        {SDLK_LEFT, 37, "Left"},
        {SDLK_UP, 38, "Up"},
        {SDLK_RIGHT, 39, "Right"},
        {SDLK_DOWN, 40, "Down"},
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
