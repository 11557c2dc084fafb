/*
 * Keeps files and folders to their owner on POSIX by clearing the group and other permission bits;
 * the Windows half creates and opens but leaves permissions alone. makePrivate handles a path that
 * exists, and both the tree walk and preparePrivateFile go through it. POSIX failures name the
 * path and the reason, except in openPrivateForAppend, which returns null and leaves the reason in
 * errno.
 */
#include "private_files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tiko {
namespace fs = std::filesystem;

#ifdef _WIN32

Status createPrivateFolders(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return Status::failure(ec.message());
    }
    return {};
}

Status makePrivate(const fs::path&) {
    return {};
}

Status makeTreePrivate(const fs::path&) {
    return {};
}

std::FILE* openPrivateForAppend(const fs::path& file) {
    return _wfopen(file.c_str(), L"ab");
}

Status preparePrivateFile(const fs::path&) {
    return {};
}

#else

namespace {

constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kPrivateFile = 0600;

Status failedOn(const fs::path& path, int error) {
    return Status::failure(path.string() + ": " + std::strerror(error));
}

// Clears the group and other bits of an open file.
bool closeToOthers(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return false;
    }
    // Mode 0644 has 044 set for others, so it becomes 0644 & 0700 = 0600; a mode without such bits
    // needs no change.
    return (st.st_mode & 077) == 0 || ::fchmod(fd, st.st_mode & kOwnerOnly) == 0;
}

} // namespace

Status createPrivateFolders(const fs::path& folder) {
    fs::path prefix;
    // For "/a/b/" the parts are "/", "a", "b" and an empty one: the first and last are skipped,
    // and /a is made before /a/b.
    for (const auto& part : folder) {
        prefix /= part;
        if (part == prefix.root_path() || part.empty()) {
            continue;
        }
        if (::mkdir(prefix.c_str(), kOwnerOnly) == 0) {
            // The umask may have taken the owner's own bits too.
            if (::chmod(prefix.c_str(), kOwnerOnly) != 0) {
                return failedOn(prefix, errno);
            }
            continue;
        }
        // Saved before stat can change it. A folder that already exists keeps its mode, and stat
        // follows links, so a link to a folder is accepted.
        const int error = errno;
        struct stat st {};
        if (error != EEXIST || ::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return failedOn(prefix, error == EEXIST ? ENOTDIR : error);
        }
    }
    return {};
}

Status makePrivate(const fs::path& path) {
    struct stat st {};
    // A missing path is a success. lstat sees a link itself, and links are left alone because
    // chmod would change their target.
    if (::lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT ? Status() : failedOn(path, errno);
    }
    if (S_ISLNK(st.st_mode) || (st.st_mode & 077) == 0) {
        return {};
    }
    if (::chmod(path.c_str(), st.st_mode & kOwnerOnly) != 0) {
        return failedOn(path, errno);
    }
    return {};
}

Status makeTreePrivate(const fs::path& root) {
    Status first = makePrivate(root);
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The walk goes on after a failure, so one stubborn entry does not leave the rest open;
        // the first failure is the one returned.
        if (Status done = makePrivate(it->path()); !done && first) {
            first = done;
        }
    }
    if (ec && ec != std::errc::no_such_file_or_directory && first) {
        return Status::failure(root.string() + ": " + ec.message());
    }
    return first;
}

std::FILE* openPrivateForAppend(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kPrivateFile);
    if (fd < 0) {
        return nullptr;
    }
    // The mode given to open applies only to a file it creates, so an existing one is closed to
    // others here.
    std::FILE* f = closeToOthers(fd) ? ::fdopen(fd, "ab") : nullptr;
    if (f == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return f;
}

Status preparePrivateFile(const fs::path& file) {
    // A file that exists is never opened here: closing any descriptor of a file drops every
    // POSIX lock this process holds on it, and another connection of ours may hold SQLite's.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) {
        return makePrivate(file);
    }
    if (errno != ENOENT) {
        return failedOn(file, errno);
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
    if (fd < 0) {
        // If the file appeared since lstat, O_EXCL fails with EEXIST and the file is handled by
        // its path, still unopened.
        return errno == EEXIST ? makePrivate(file) : failedOn(file, errno);
    }
    ::close(fd);
    return {};
}

#endif

} // namespace tiko
