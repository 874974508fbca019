// platform/storage/file_lock.h
// One writer at a time across processes: an exclusive flock on a lock file of its own, held
// while the object lives and let go when the process ends, however it ends.
#pragma once

#include <chrono>
#include <optional>
#include <string>

class TFileLock
{
public:
    // Waits for the lock on path, making the file when it is missing; with most given, for
    // that long at most, then gives up with "... is held by another process". Check held();
    // errno holds the system's error when it is not.
    explicit TFileLock(const std::string& path,
                       std::optional<std::chrono::milliseconds> most = std::nullopt);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // The system's reason when the lock is not held.
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    std::string why_;
};
