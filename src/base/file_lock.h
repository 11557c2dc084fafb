#pragma once

#include "result.h"

#include <chrono>
#include <filesystem>

namespace tiko {

// An exclusive lock on a file, held until the object goes. It excludes every other holder,
// whether in another process or another thread of this one. The file is created when missing
// and left in place: removing it would let two holders lock two different files.
class FileLock {
public:
    // Waits at most `patience` for the lock; fails when the file cannot be opened or the lock
    // is still held by someone else then.
    static Result<FileLock> acquire(const std::filesystem::path& file,
                                    std::chrono::milliseconds patience);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    explicit FileLock(Handle handle)
        : handle_(handle) {}
    void release();

    Handle handle_;
    bool held_ = true;
};

} // namespace tiko
