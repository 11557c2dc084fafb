/*
 * Carries out the avatar store's file steps on the real disk and turns std::filesystem error codes
 * into results or plain fallback values instead of exceptions. Writes and renames pass through
 * flushFolder_, the folder flush given at construction. The free functions convert between paths
 * and UTF-8 text, and visibleFolders() builds on them using only the AvatarFiles interface, so it
 * works with any implementation.
 */
#include "avatar_files.h"

#include "base/atomic_file.h"
#include "base/private_files.h"
#include "base/unicode/unicode_text.h"

#include <algorithm>
#include <chrono>

namespace tiko::avatars {
namespace {

Status fromErrorCode(const std::error_code& ec) {
    return ec ? Status::failure(ec.message()) : Status();
}

} // namespace

// u8string() gives UTF-8 whatever the platform's native path encoding is. Its char8_t text does
// not convert to std::string, hence the copy by characters.
std::string utf8Path(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path pathFromUtf8(std::string_view text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Text that validUtf8() hands back unchanged is taken as well-formed.
bool isUtf8(std::string_view text) {
    return text::validUtf8(text) == text;
}

bool hasUtf8Name(const fs::path& entry) {
    return isUtf8(utf8Path(entry));
}

Result<std::vector<std::string>> visibleFolders(AvatarFiles& files, const fs::path& parent) {
    const auto entries = files.list(parent);
    if (!entries) {
        return Result<std::vector<std::string>>::failure(entries.error());
    }
    std::vector<std::string> names;
    for (const fs::path& entry : entries.value()) {
        const std::string name = utf8Path(entry);
        // The name tests come first, so the disk is asked only about entries that could be listed.
        if (hasUtf8Name(entry) && !name.starts_with('.') && files.isDirectory(parent / entry)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool DiskAvatarFiles::isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Looks at the entry itself without following a symbolic link, so a link whose target is gone
// still counts as existing. isDirectory() does follow links.
bool DiskAvatarFiles::exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

Result<std::vector<fs::path>> DiskAvatarFiles::list(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return Result<std::vector<fs::path>>::failure(ec.message());
    }
    std::vector<fs::path> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        names.push_back(it->path().filename());
    }
    return names;
}

Result<std::string> DiskAvatarFiles::readFile(const fs::path& file) {
    return readWholeFile(file);
}

Status DiskAvatarFiles::writeFile(const fs::path& file, std::string_view bytes) {
    // Flushed to disk before the folder holding it is renamed into place.
    return writeFileAtomically(file, bytes, flushFolder_);
}

Status DiskAvatarFiles::replaceFile(const fs::path& file, std::string_view bytes) {
    return writeFileAtomically(file, bytes, flushFolder_);
}

Status DiskAvatarFiles::createDirectories(const fs::path& folder) {
    return createPrivateFolders(folder);
}

// Removing a path that does not exist is no error for remove_all(), so callers need not check
// first.
Status DiskAvatarFiles::removeAll(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return fromErrorCode(ec);
}

Status DiskAvatarFiles::rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        return fromErrorCode(ec);
    }
    // Folders swap in and out by renames: each must be on disk before the next one.
    Status synced = flushFolder_(to.parent_path());
    // A rename within one folder changes only that folder, so one flush is enough. A failure from
    // either flush is returned even though the rename itself has already happened.
    if (synced && from.parent_path() != to.parent_path()) {
        synced = flushFolder_(from.parent_path());
    }
    return synced;
}

std::int64_t DiskAvatarFiles::modifiedMs(const fs::path& path) {
    std::error_code ec;
    const auto time = fs::last_write_time(path, ec);
    if (ec) {
        return 0;
    }
    // The file clock may count from another epoch than 1970, so the time is converted to the
    // system clock before it is measured.
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::file_clock::to_sys(time).time_since_epoch());
    return sinceEpoch.count() < 0 ? 0 : sinceEpoch.count();
}

} // namespace tiko::avatars
