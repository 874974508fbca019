// platform/sdl/key_codes.cpp
#include "key_codes.h"

#include <SDL.h>

int virtualKeyFromSdl(int sdlKeycode)
{
    // Letters and digits: SDL names them by their lower-case character, the virtual-key codes
    // by the upper-case one.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return 'A' + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return '0' + (sdlKeycode - SDLK_0);
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return 112 + (sdlKeycode - SDLK_F1);
    switch (sdlKeycode)
    {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;  // one code for both Enter keys, as on Windows
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    default: return -1;
    }
}
