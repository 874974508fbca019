/*
 * Opens or creates the lock file, then takes an exclusive flock on it. Without a limit the call
 * blocks; with one it polls without blocking every 5 ms until the deadline. On failure fd_ stays
 * -1 and why_ holds the reason. The destructor closes the descriptor, which lets the lock go.
 */
#include <platform/storage/file_lock.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace
{

// How often a lock with a time limit asks again.
constexpr std::chrono::milliseconds retryInterval{5};

}  // namespace

TFileLock::TFileLock(const std::string& path, std::optional<std::chrono::milliseconds> most)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        const int error = errno;
        why_ = "cannot open " + path + ": " + std::strerror(error);
        errno = error;
        return;
    }
    // With no limit the deadline is never consulted, because a blocking flock does not return
    // EWOULDBLOCK.
    const auto deadline = std::chrono::steady_clock::now() + most.value_or(retryInterval);
    int locked;
    for (;;)
    {
        locked = flock(fd, most ? LOCK_EX | LOCK_NB : LOCK_EX);
        // EINTR retries at once and EWOULDBLOCK retries after a sleep until the deadline; any
        // other error ends the loop. At least one attempt is made even when most is zero.
        if (locked == 0 || (errno != EINTR && errno != EWOULDBLOCK) ||
            (errno == EWOULDBLOCK && std::chrono::steady_clock::now() >= deadline))
            break;
        if (errno == EWOULDBLOCK)
            std::this_thread::sleep_for(retryInterval);
    }
    if (locked != 0)
    {
        const int error = errno;
        why_ = error == EWOULDBLOCK ? path + " is held by another process"
                                    : "cannot lock " + path + ": " + std::strerror(error);
        // The descriptor is closed on failure, so held() stays false and nothing leaks.
        close(fd);
        errno = error;
        return;
    }
    fd_ = fd;
}

TFileLock::~TFileLock()
{
    if (fd_ >= 0)
        close(fd_);
}
