#pragma once

#include "base/result.h"

#include <filesystem>

namespace tiko::host {

// An exclusive lock on a file in a folder private to the user. The system releases it when the
// process ends, however it ends, so a crashed copy never blocks the next start.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the folder (private to the user) when missing and refuses one that another user
    // could write to. Gives true when this process now holds the lock, false when another
    // process holds it.
    Result<bool> tryAcquire(const std::filesystem::path& folder);
    void release();
    bool held() const { return held_; }

private:
    bool held_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// Makes sure `folder` exists, belongs to this user and is closed to everyone else.
Status ensurePrivateFolder(const std::filesystem::path& folder);

} // namespace tiko::host
