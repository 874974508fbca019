/*
 * Works out where the player's files go and makes that folder. gameDataFolder prefers the XDG data
 * path and falls back to one under home. makeFolders creates the path one level at a time and then
 * checks that the whole path really is a folder.
 */
#include <platform/storage/data_folder.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{

bool isAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

}  // namespace

std::string gameDataFolder(const char* dataHome, const char* home, std::string& why)
{
    if (isAbsolute(dataHome))
        return std::string(dataHome) + "/quorveldan";
    if (isAbsolute(home))
        return std::string(home) + "/.local/share/quorveldan";
    why = "neither $XDG_DATA_HOME nor $HOME is an absolute path";
    return {};
}

// The search starts at index 1, past a leading slash. For "/a/b", end is 2 and gives "/a"; the
// next find returns npos, so substr gives "/a/b" and the loop stops.
bool makeFolders(const std::string& folder, std::string& why)
{
    // Each prefix that ends before a slash, then the whole path.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1))
    {
        const std::string part = folder.substr(0, end);
        // EEXIST is expected for levels that already exist. It is also what a plain file of that
        // name gives, which is why the stat below is needed.
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        {
            // Building the message can overwrite errno, so the error is saved and put back for the
            // caller.
            const int error = errno;
            why = "cannot make " + part + ": " + std::strerror(error);
            errno = error;
            return false;
        }
        if (end == std::string::npos)
            break;
    }
    struct stat status = {};
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    {
        why = folder + " is not a folder";
        errno = ENOTDIR;
        return false;
    }
    return true;
}
