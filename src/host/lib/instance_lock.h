#pragma once

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>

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

// The process that holds the lock in `folder`, as it wrote itself into the lock file; nothing
// when that cannot be told (no holder, or Windows, where the held file cannot be read).
std::optional<std::int64_t> instanceLockHolder(const std::filesystem::path& folder);

// Makes sure `folder` exists, belongs to this user and is closed to everyone else.
Status ensurePrivateFolder(const std::filesystem::path& folder);

} // namespace tiko::host
