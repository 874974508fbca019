// platform/sdl/key_codes.cpp
#include <platform/sdl/key_codes.h>

#include <platform/virtual_keys.h>

#include <SDL.h>

int virtualKeyFromSdl(int sdlKeycode)
{
    // Letters and digits: SDL names them by their lower-case character, the virtual-key codes
    // by the upper-case one.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return keyA + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return key0 + (sdlKeycode - SDLK_0);
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return keyF1 + (sdlKeycode - SDLK_F1);
    switch (sdlKeycode)
    {
    case SDLK_BACKSPACE: return keyBackspace;
    case SDLK_TAB: return keyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keyReturn;  // one code for both Enter keys, as on Windows
    case SDLK_PAUSE: return keyPause;
    case SDLK_ESCAPE: return keyEscape;
    case SDLK_SPACE: return keySpace;
    case SDLK_LEFT: return keyLeft;
    case SDLK_UP: return keyUp;
    case SDLK_RIGHT: return keyRight;
    case SDLK_DOWN: return keyDown;
    default: return -1;
    }
}
