/*
 * Supplies the fields of a score entry besides the score. The name comes from the password
 * database by user id; the time is the local time to the minute. Each falls back to a fixed text.
 */
#include <platform/storage/user_record.h>

#include <ctime>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string loginName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it sets no limit, and then 16384 bytes are used.
    std::vector<char> buffer(std::size_t(size > 0 ? size : 16384));
    passwd record = {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_name == nullptr)
        return "?";
    return found->pw_name;
}

std::string localMinute()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0)
        return "1970-01-01 00:00";
    return text;
}
