/*
 * Replaces a file by way of a temporary one beside it, and reads files whole. A write runs in a
 * fixed order: create, write, flush, close, rename, flush the folder. A failure after the
 * temporary file is made and up to the rename removes that file again. Errors come back as a
 * Status or Result, mostly with the system's message, so errno is saved before cleanup calls can
 * change it.
 */
#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tiko {
namespace fs = std::filesystem;

namespace {

// Drawn from the system for every name: an engine seeded once would hand a forked process
// its parent's names, and one killed before its rename leaves a name taken.
std::string randomSuffix() {
    // One device per thread, so that threads need no lock to draw from it.
    static thread_local std::random_device device;
    static constexpr char digits[] = "0123456789abcdef";
    std::string s(12, '0');
    // Each draw gives six hex digits from its low 24 bits: the first fills places 0 to 5, the
    // second 6 to 11. The length must stay a multiple of six, or the inner loop would write past
    // the end.
    for (std::size_t i = 0; i < s.size(); i += 6) {
        auto bits = device();
        for (std::size_t j = i; j < i + 6; ++j, bits >>= 4) {
            s[j] = digits[bits % 16];
        }
    }
    return s;
}

// Covers only what the system already holds, so the caller must empty the stream's own buffer with
// fflush first.
int flushToDisk(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f));
#else
    return fsync(fileno(f));
#endif
}

Status replace(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    // Write-through: the call returns only once the rename is on disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ==
        0) {
        return Status::failure(std::system_category().message(static_cast<int>(GetLastError())));
    }
#else
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        return Status::failure(ec.message());
    }
#endif
    return {};
}

} // namespace

Status syncFolder(const fs::path& folder) {
#ifdef _WIN32
    (void)folder;
    return {};
#else
    // The parent of a bare name such as "a.txt" is an empty path, which open would refuse, so it
    // stands for the current folder.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Status::failure(std::strerror(errno));
    }
    const int synced = ::fsync(fd);
    const int syncErrno = errno;
    ::close(fd);
    if (synced != 0 && syncErrno != EINVAL && syncErrno != ENOTSUP) {
        return Status::failure(std::strerror(syncErrno));
    }
    return {};
#endif
}

Status writeFileAtomically(const fs::path& target, std::string_view bytes) {
    return writeFileAtomically(target, bytes, syncFolder);
}

Status writeFileAtomically(const fs::path& target, std::string_view bytes,
                           const FolderSync& flushFolder) {
    // Hidden, unique, and in the same folder so that the rename never crosses file systems.
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += randomSuffix();
    name += ".tmp";
    const fs::path temp = target.parent_path() / name;
#ifdef _WIN32
    std::FILE* f = _wfopen(temp.c_str(), L"wbx");
    if (f == nullptr) {
        return Status::failure(std::strerror(errno));
    }
#else
    // Open to its owner only from the first byte, whatever the umask: it takes the target's
    // place, and everything written this way is the user's own.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Status::failure(std::strerror(errno));
    }
    // The umask can take bits from the mode given to open, so fchmod sets it again. Once fdopen
    // succeeds the stream owns the descriptor, and fclose closes both.
    std::FILE* f = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        const int openErrno = errno;
        ::close(fd);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Status::failure(std::strerror(openErrno));
    }
#endif
    // Empty input passes, as zero written equals zero asked for, and gives an empty file.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int writeErrno = errno;
    const bool flushed = written && std::fflush(f) == 0 && flushToDisk(f) == 0;
    const int flushErrno = errno;
    // Closed even after a failed write, so that the stream is not leaked, and before the rename,
    // because Windows does not rename a file held open this way.
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Status::failure(std::strerror(!written ? writeErrno : flushErrno));
    }
    if (Status renamed = replace(temp, target); !renamed) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return renamed;
    }
    if (Status synced = flushFolder(target.parent_path()); !synced) {
        return Status::failure("Could not flush the folder: " + synced.error());
    }
    return {};
}

Result<std::string> readWholeFile(const fs::path& path) {
#ifdef _WIN32
    std::FILE* f = _wfopen(path.c_str(), L"rb");
#else
    std::FILE* f = std::fopen(path.c_str(), "rb");
#endif
    if (f == nullptr) {
        return Result<std::string>::failure(std::strerror(errno));
    }
    std::string out;
    char buf[16384];
    std::size_t n;
    // fread gives 0 both at the end and on an error; ferror tells them apart, and a partial read
    // is not returned.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        return Result<std::string>::failure("read error");
    }
    return out;
}

} // namespace tiko
