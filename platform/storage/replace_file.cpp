/*
 * Holds the file primitives that survive a crash. replaceFile writes a uniquely named temporary
 * beside the target, fsyncs it, renames it over the target and fsyncs the folder.
 * removeStaleTemporaries deletes temporaries that a stopped replaceFile left. readOwnFile opens a
 * file without following links or blocking, checks that it is a regular file and reads it under a
 * size cap. keepAside moves a file to the first free ".damaged" name with a hard link and an
 * unlink. Each reports a readable reason in why and keeps errno for the caller.
 */
#include <platform/storage/replace_file.h>

#include <platform/formats/whole_file.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr std::string_view temporaryMark = ".new-";
constexpr int maxAsideNames = 100;

std::string systemReason()
{
    return std::strerror(errno);
}

// write may take fewer bytes than offered, so the loop advances past what was written. A zero
// return is reported as ENOSPC, so the caller gets a reason instead of a loop that spins.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
        {
            if (wrote == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(std::size_t(wrote));
    }
    return true;
}

// "state.txt" gives ".", "/state.txt" gives "/", and "/a/b/state.txt" gives "/a/b".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool syncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // fsync's errno is saved across close, so a failure reports fsync's reason.
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

// path.damaged, then path.damaged-2 on. Appended a piece at a time: GCC 12 at -O3 takes
// "-" + std::to_string(n) inside one expression for an overlapping copy (-Wrestrict).
std::string asideName(const std::string& path, int n)
{
    // n of 1 gives path.damaged and n of 3 gives path.damaged-3.
    std::string name = path + ".damaged";
    if (n > 1)
    {
        name += '-';
        name += std::to_string(n);
    }
    return name;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, std::string& why)
{
    std::string temporary = path + std::string(temporaryMark) + "XXXXXX";
    // mkostemp fills in the six X's in place, so temporary holds the real name from here on.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        why = "cannot make a file beside " + path + ": " + systemReason();
        return false;
    }
    // The data is flushed before the rename, so the target name never points at contents that are
    // not yet on disk.
    const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
    // The write error is taken before close, which can change errno.
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed)
    {
        // A failed write's error takes precedence over close's; errno is set because systemReason
        // reads it, and set again after unlink may have changed it.
        const int error = written ? errno : writeError;
        errno = error;
        why = "cannot write " + temporary + ": " + systemReason();
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    // A rename within one folder swaps the target in one step, so readers see the old file or the
    // new one.
    if (rename(temporary.c_str(), path.c_str()) != 0)
    {
        const int error = errno;
        why = "cannot rename " + temporary + " to " + path + ": " + systemReason();
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    // Without this the rename itself may not survive a power loss.
    if (!syncFolder(folderOf(path)))
    {
        why = "cannot flush " + folderOf(path) + ": " + systemReason();
        return false;
    }
    return true;
}

void removeStaleTemporaries(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + std::string(temporaryMark);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(path), error))
    {
        const std::string name = entry.path().filename().string();
        // Only names exactly six characters longer than the prefix match, the length mkostemp
        // fills in. For example, "state.txt.new-a1b2c3" is removed, but the target itself is not.
        // Errors go to error_code and are ignored; a missing folder gives no entries.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            std::filesystem::remove(entry.path(), error);
    }
}

TReadResult readOwnFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                        std::string& why)
{
    bytes.clear();
    // O_NOFOLLOW turns a link at path into ELOOP. O_NONBLOCK stops open from hanging on a FIFO,
    // which then fails the regular-file check.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
    {
        // ENOTDIR: a file where a folder on the way should be, so no table either.
        if (errno == ENOENT || errno == ENOTDIR)
            return TReadResult::absent;
        if (errno == ELOOP)
        {
            why = "a symbolic link";
            return TReadResult::unfit;
        }
        why = systemReason();
        return TReadResult::failed;
    }
    struct stat status = {};
    TReadResult result = TReadResult::read;
    // fstat checks the descriptor already opened, so the type tested is that of the file actually
    // read.
    if (fstat(fd, &status) != 0)
    {
        why = systemReason();
        result = TReadResult::failed;
    }
    else if (!S_ISREG(status.st_mode))
    {
        why = "not a regular file";
        result = TReadResult::unfit;
    }
    else
    {
        switch (readToEnd(fd, maxBytes, bytes, why))
        {
        case TWholeRead::read: break;
        case TWholeRead::tooLarge: result = TReadResult::unfit; break;
        case TWholeRead::failed: result = TReadResult::failed; break;
        }
    }
    close(fd);
    // Any result other than read clears bytes, so a caller never sees partial contents.
    if (result != TReadResult::read)
        bytes.clear();
    return result;
}

std::string keepAside(const std::string& path, std::string& why)
{
    // EEXIST moves on to the next name; any other error stops at once.
    for (int n = 1; n <= maxAsideNames; ++n)
    {
        const std::string aside = asideName(path, n);
        // A hard link fails rather than replace a file of that name; then the old name goes.
        if (link(path.c_str(), aside.c_str()) == 0)
        {
            // If the unlink fails, the file is left under both names.
            if (unlink(path.c_str()) != 0)
            {
                why = "cannot remove " + path + " after linking it to " + aside + ": " +
                      systemReason();
                return {};
            }
            // The folder flush's result is ignored; the new name is returned either way.
            syncFolder(folderOf(path));
            return aside;
        }
        if (errno != EEXIST)
        {
            why = "cannot keep " + path + " as " + aside + ": " + systemReason();
            return {};
        }
    }
    why = "cannot keep " + path + " aside: " + std::to_string(maxAsideNames) +
          " damaged copies are there already";
    return {};
}
