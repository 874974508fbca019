/*
 * Reads a whole file through stdio, 64 KiB at a time, into a byte vector. It fails with a readable
 * reason when the file cannot be opened, grows past maxBytes, or a read error occurs.
 */
#include <platform/whole_file.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

constexpr std::size_t readStep = 64 * 1024;

struct TFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error)
{
    bytes.clear();
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        error = std::strerror(errno);
        return false;
    }
    for (;;)
    {
        const std::size_t have = bytes.size();
        // The limit is checked before each step, so bytes already read may pass it by up to one
        // step before the check runs.
        if (have > maxBytes)
        {
            bytes.clear();
            error = "file too large";
            return false;
        }
        bytes.resize(have + readStep);
        const std::size_t got = std::fread(bytes.data() + have, 1, readStep, file.get());
        // The vector shrinks to what was actually read. A short read means end of file or an
        // error, which ferror below tells apart.
        bytes.resize(have + got);
        if (got < readStep)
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
