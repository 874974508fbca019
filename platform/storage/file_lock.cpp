#include <platform/storage/file_lock.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFileLock::TFileLock(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        why_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    int locked;
    do
        locked = flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        why_ = "cannot lock " + path + ": " + std::strerror(errno);
        close(fd);
        return;
    }
    fd_ = fd;
}

TFileLock::~TFileLock()
{
    if (fd_ >= 0)
        close(fd_);
}
