// platform/sdl/session_bus.h
// SDL connects to the desktop's D-Bus session bus as it starts (for the screen saver and the
// input methods). Where the player has no session bus, libdbus would start one of its own
// through dbus-launch: a slower start-up, and a bus daemon left running for as long as
// the X server does. A bus made for the game alone offers none of the desktop's services, so
// there the game has SDL go without one; a player's real bus is never touched.
#pragma once

// True when libdbus finds a bus of the player's: DBUS_SESSION_BUS_ADDRESS is set (busAddress,
// null when unset; even an empty address, which libdbus refuses without launching anything),
// or runtimeFolder ($XDG_RUNTIME_DIR) holds a socket "bus" of this user's, as a systemd user
// session makes.
bool hasSessionBus(const char* busAddress, const char* runtimeFolder);

// Without a session bus of the player's, sets DBUS_SESSION_BUS_ADDRESS, for the rest of the
// process, to an address of no transport: libdbus refuses it at once and launches nothing.
// Before SDL starts, while the process has one thread.
void keepDbusFromLaunchingABus();
