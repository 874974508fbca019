/*
 * Decides from the environment, and from a socket in the runtime folder, whether the player has a
 * session bus. Otherwise it points libdbus at a disabled address.
 */
#include <platform/sdl/session_bus.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool hasSessionBus(const char* busAddress, const char* runtimeFolder)
{
    if (busAddress != nullptr)
        return true;
    if (runtimeFolder == nullptr || *runtimeFolder == '\0')
        return false;
    // libdbus takes the socket only when it is this user's.
    struct stat status = {};
    const std::string socket = std::string(runtimeFolder) + "/bus";
    // stat follows symbolic links, so a link to this user's socket counts as well.
    return stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == getuid();
}

void keepDbusFromLaunchingABus()
{
    // setenv's final 0 leaves any address already set untouched.
    if (!hasSessionBus(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR")))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}
