// tests/session_bus_test.cpp
// When the game keeps libdbus from launching a session bus: only where the player has none.
#include <platform/sdl/session_bus.h>

#include <tests/support/temp_folder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// A listening socket at path, as a session bus daemon makes one; closed with the object.
class TBusSocket
{
public:
    // The descriptor is made first; if socket fails, fd_ is negative and bound_ stays false, so
    // the bind below is skipped.
    explicit TBusSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The zeroed address and the copy of at most sizeof sun_path - 1 bytes keep the path
        // zero-terminated, cutting any longer path short.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // A successful bind creates the socket file at path, which is what the check under test
        // finds.
        bound_ =
            fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~TBusSocket() { close(fd_); }
    // Copies are deleted so that one descriptor is closed by one object only.
    TBusSocket(const TBusSocket&) = delete;
    TBusSocket& operator=(const TBusSocket&) = delete;

    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

}  // namespace

TEST(SessionBus, OnlyAPlayerWithoutABusIsKeptFromLaunchingOne)
{
    const TTempFolder withSocket, withFile, empty;
    const TBusSocket bus(withSocket.folder() + "/bus");
    // The socket case relies on that file existing, so the test stops if bind failed.
    ASSERT_TRUE(bus.bound());
    // An empty byte list makes a zero-length regular file named bus.
    withFile.write("bus", {});

    struct Case
    {
        const char* what;
        const char* address;
        std::string runtimeFolder;
        bool want;
    };
    // Any non-null address, even an empty one, gives true whatever the folder; with a null
    // address, only a socket named bus in the runtime folder gives true.
    const Case cases[] = {
        {"an address in the environment", "unix:path=/run/user/1000/bus", "", true},
        {"an empty address, which libdbus refuses itself", "", "", true},
        {"the user session's socket", nullptr, withSocket.folder(), true},
        {"a plain file named bus", nullptr, withFile.folder(), false},
        {"a runtime folder without a bus", nullptr, empty.folder(), false},
        {"no runtime folder", nullptr, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An empty runtimeFolder stands for an unset one and is passed as null.
        const char* folder = c.runtimeFolder.empty() ? nullptr : c.runtimeFolder.c_str();
        EXPECT_EQ(hasSessionBus(c.address, folder), c.want);
    }
}
