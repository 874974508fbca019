#include <platform/formats/whole_file.h>

#include <platform/formats/file_closer.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace
{

constexpr std::size_t readStep = 64 * 1024;

}  // namespace

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error)
{
    bytes.clear();
    TFilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        error = std::strerror(errno);
        return false;
    }
    // The size the file system gives is only the buffer's first guess, one byte over so that
    // the end is seen in the same read: an unchanged file then takes one allocation and one
    // read, where growing step by step maps, faults in and copies fresh pages at every step.
    struct stat status = {};
    if (fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(std::min(std::size_t(status.st_size), maxBytes) + 1);
    for (;;)
    {
        const std::size_t have = bytes.size();
        if (have > maxBytes)
        {
            bytes.clear();
            error = "file too large";
            return false;
        }
        const std::size_t step = bytes.capacity() > have ? bytes.capacity() - have : readStep;
        bytes.resize(have + step);
        const std::size_t got = std::fread(bytes.data() + have, 1, step, file.get());
        bytes.resize(have + got);
        if (got < step)
            break;
    }
    if (std::ferror(file.get()))
    {
        bytes.clear();
        error = std::strerror(errno);
        return false;
    }
    return true;
}
