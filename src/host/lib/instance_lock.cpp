/*
 * Claims a folder for one process by keeping its file "instance.lock" open and locked. tryAcquire
 * checks the folder first, then opens the file and claims it without waiting; held_ records
 * success and turns a repeated acquire or release into a no-op. On POSIX the holder also writes
 * its process id into the file, and instanceLockHolder reads it back without testing the lock
 * itself.
 */
#include "instance_lock.h"

#include "base/private_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tiko::host {
namespace fs = std::filesystem;

Status ensurePrivateFolder(const fs::path& folder) {
    if (Status made = createPrivateFolders(folder); !made) {
        return Status::failure("could not create " + made.error());
    }
#ifndef _WIN32
    struct stat st {};
    // lstat reports a symbolic link as itself, so a link fails the directory test below even when
    // it points at a folder.
    if (::lstat(folder.c_str(), &st) != 0) {
        return Status::failure(folder.string() + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        return Status::failure(folder.string() + " is not a folder of this user");
    }
    // 077 covers the group and other bits: mode 0755 leaves 055 and is tightened to 0700, while
    // 0700 leaves 0 and needs no chmod.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return Status::failure(folder.string() + ": " + std::strerror(errno));
    }
#endif
    // On Windows the per-user local application data folder is already closed to other users.
    return {};
}

Result<bool> InstanceLock::tryAcquire(const fs::path& folder) {
    if (held_) {
        return true;
    }
    if (auto s = ensurePrivateFolder(folder); !s) {
        return Result<bool>::failure(s.error());
    }
    const fs::path file = folder / "instance.lock";
#ifdef _WIN32
    // Share mode 0 is the lock itself: while this handle stays open, a second open fails with a
    // sharing violation, which is reported as false and not as a failure.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION) {
            return false;
        }
        return Result<bool>::failure(std::system_category().message(static_cast<int>(err)));
    }
    handle_ = h;
#else
    // A flock belongs to the open file description, so without O_CLOEXEC a program started from
    // here could inherit the descriptor and keep the lock after this process ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Result<bool>::failure(file.string() + ": " + std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return false;
        }
        return Result<bool>::failure(file.string() + ": " + std::strerror(err));
    }
    fd_ = fd;
    // Only for a later copy to name the holder when it gets no answer: the lock holds without.
    const std::string pid = std::to_string(::getpid());
    // The old text is cut first, because "812" written over "40517" would otherwise read as 81217.
    [[maybe_unused]] const bool named =
        ::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) > 0;
#endif
    held_ = true;
    return true;
}

std::optional<std::int64_t> instanceLockHolder(const fs::path& folder) {
#ifdef _WIN32
    (void)folder;
    return std::nullopt;
#else
    const int fd = ::open((folder / "instance.lock").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    char text[24] = {};
    const auto n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    char* end = nullptr;
    const long long pid = n > 0 ? std::strtoll(text, &end, 10) : 0;
    // The number must use up all bytes read: "4242" passes, "4242x" does not. An empty file or a
    // failed read gives 0 and is turned down before end, still null, matters.
    if (pid <= 0 || end != text + n) {
        return std::nullopt;
    }
    return pid;
#endif
}

void InstanceLock::release() {
    if (!held_) {
        return;
    }
#ifdef _WIN32
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
#else
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
#endif
    held_ = false;
}

} // namespace tiko::host
