/*
 * Holds an exclusive lock between processes and threads for as long as a FileLock lives. acquire
 * opens or creates the file, then tries a non-blocking lock again and again until it succeeds or
 * patience runs out. The open handle passes to the FileLock, and closing it is what unlocks, so
 * exactly one object may own it; held_ records which. The lock file itself stays on disk.
 */
#include "file_lock.h"

#include <string>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tiko {

namespace {

constexpr std::chrono::milliseconds kLockRetryStep{10};

std::string lockErrorText(int code) {
    return std::error_code(code, std::system_category()).message();
}

} // namespace

Result<FileLock> FileLock::acquire(const std::filesystem::path& file,
                                   std::chrono::milliseconds patience) {
    // A steady clock, so that setting the wall clock neither shortens nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + patience;
#ifdef _WIN32
    // Sharing is fully open so that rivals can open the file too and compete for the lock, not
    // fail at this call.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return Result<FileLock>::failure(lockErrorText(static_cast<int>(GetLastError())));
    }
    for (;;) {
        // All zero means offset 0. Rivals exclude each other only because they lock the same
        // single byte.
        OVERLAPPED at{};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            return FileLock(handle);
        }
        const DWORD error = GetLastError();
        // The deadline is checked after a try, so zero patience still gets one attempt. With 25 ms
        // the tries fall at about 0, 10, 20 and 30 ms, and the last one gives up.
        if (error != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline) {
            CloseHandle(handle);
            return Result<FileLock>::failure(error == ERROR_LOCK_VIOLATION
                                                 ? "the lock is held elsewhere"
                                                 : lockErrorText(static_cast<int>(error)));
        }
        std::this_thread::sleep_for(kLockRetryStep);
    }
#else
    // flock rather than fcntl: fcntl locks belong to the process, so two threads of one
    // process would both get them.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Result<FileLock>::failure(lockErrorText(errno));
    }
    for (;;) {
        // The lock belongs to this open of the file, so a second acquire waits even within the
        // same thread.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return FileLock(fd);
        }
        // Saved before close can change errno.
        const int error = errno;
        // A signal that interrupts the call is no refusal, so it is retried like a held lock.
        if ((error != EWOULDBLOCK && error != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return Result<FileLock>::failure(error == EWOULDBLOCK ? "the lock is held elsewhere"
                                                                  : lockErrorText(error));
        }
        std::this_thread::sleep_for(kLockRetryStep);
    }
#endif
}

// The handle value stays behind in the source, but with held_ cleared its destructor closes
// nothing.
FileLock::FileLock(FileLock&& other) noexcept
    : handle_(other.handle_)
    , held_(std::exchange(other.held_, false)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is dropped before the new one is taken over. The self check
        // matters: without it, assigning an object to itself would close its own handle.
        release();
        handle_ = other.handle_;
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() {
    if (!held_) {
        return;
    }
    // Cleared first, so another call returns early and does not close a handle number the system
    // may have given out again.
    held_ = false;
    // Closing the last handle to the file drops the lock.
#ifdef _WIN32
    CloseHandle(handle_);
#else
    ::close(handle_);
#endif
}

} // namespace tiko
