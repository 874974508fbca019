// platform/sdl/decoration_plugins.h
// libdecor, which SDL asks to draw a Wayland window's title bar where the compositor draws
// none, draws with a plugin. Without one it draws nothing at all and says so on standard
// error in two lines of its own, which no handler can take.
#pragma once

// True when libdecor is installed and its plugin folder (LIBDECOR_PLUGIN_DIR, or the one
// beside the library) holds no plugin; false without libdecor, which SDL then leaves alone.
bool libdecorDrawsNothing();
