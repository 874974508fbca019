// platform/sdl/key_codes.h
// SDL key codes to the Windows virtual-key codes the game asks for.
#pragma once

// From the key's label in the current layout (SDL_Keycode), not its position, so "A" means
// the key marked A on an AZERTY keyboard too. -1 for a key the game has no code for.
int virtualKeyFromSdl(int sdlKeycode);
