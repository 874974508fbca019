// platform/storage/file_lock.h
// One writer at a time across processes: an exclusive flock on a lock file of its own, held
// while the object lives and let go when the process ends, however it ends.
#pragma once

#include <string>

class TFileLock
{
public:
    // Waits for the lock on path, making the file when it is missing. Check held().
    explicit TFileLock(const std::string& path);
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
