#include <platform/formats/whole_file.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr std::size_t readStep = 64 * 1024;

template <class TBytes>
TWholeRead readInto(int fd, std::size_t maxBytes, TBytes& bytes, std::string& error)
{
    bytes.clear();
    // The size the file system gives is only the buffer's first guess, one byte over so that
    // the end is seen in the same read: an unchanged file then takes one allocation, where
    // growing step by step maps, faults in and copies fresh pages at every step.
    struct stat status = {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(std::min(std::size_t(status.st_size), maxBytes) + 1);
    for (;;)
    {
        const std::size_t have = bytes.size();
        if (have > maxBytes)
        {
            bytes.clear();
            error = "file too large";
            return TWholeRead::tooLarge;
        }
        const std::size_t step = bytes.capacity() > have ? bytes.capacity() - have : readStep;
        bytes.resize(have + step);
        const ssize_t got = read(fd, bytes.data() + have, step);
        bytes.resize(have + std::size_t(std::max<ssize_t>(got, 0)));
        if (got == 0)
            return TWholeRead::read;
        if (got < 0 && errno != EINTR)
        {
            error = std::strerror(errno);
            bytes.clear();
            return TWholeRead::failed;
        }
    }
}

}  // namespace

TWholeRead readToEnd(int fd, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     std::string& error)
{
    return readInto(fd, maxBytes, bytes, error);
}

TWholeRead readToEnd(int fd, std::size_t maxBytes, std::string& bytes, std::string& error)
{
    return readInto(fd, maxBytes, bytes, error);
}

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    const TWholeRead result = readToEnd(fd, maxBytes, bytes, error);
    close(fd);
    return result == TWholeRead::read;
}
