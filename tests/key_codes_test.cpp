// tests/key_codes_test.cpp
// Only the rows where SDL's names and the game's codes part: the table's plain entries would
// restate the code.
#include <platform/sdl/key_codes.h>

#include <platform/virtual_keys.h>

#include <SDL.h>

#include <gtest/gtest.h>

TEST(KeyCodes, WhereSdlAndTheGameNameKeysApart)
{
    struct Case
    {
        int sdl;
        int want;
        const char* what;
    };
    const Case cases[] = {
        {'a', keyA, "SDL names a letter by its lower-case character, the game by the upper"},
        {'z', keyZ, "... to the last letter"},
        {'A', -1, "SDL never sends an upper-case letter: 'A' is no key"},
        {SDLK_LSHIFT, -1, "a key the game has no code for"},
        {SDLK_F13, -1, "F13, just past the game's function keys"},
        {SDLK_KP_ENTER, keyReturn, "the keypad's Enter is Return"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(virtualKeyFromSdl(c.sdl), c.want);
    }
}
