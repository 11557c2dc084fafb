#pragma once

#include "base/atomic_file.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::avatars {

namespace fs = std::filesystem;

// The file-system steps the avatar store takes, one call each, so that a test can make any
// single step fail and see what the store leaves behind.
class AvatarFiles {
public:
    virtual ~AvatarFiles() = default;
    virtual bool isDirectory(const fs::path& path) = 0;
    virtual bool exists(const fs::path& path) = 0;
    // Entry names of a folder, in no particular order; entries that cannot be read are left out.
    virtual Result<std::vector<fs::path>> list(const fs::path& folder) = 0;
    virtual Result<std::string> readFile(const fs::path& file) = 0;
    virtual Status writeFile(const fs::path& file, std::string_view bytes) = 0;
    // Writes beside the target and renames over it: the target holds the old or the new bytes.
    virtual Status replaceFile(const fs::path& file, std::string_view bytes) = 0;
    virtual Status createDirectories(const fs::path& folder) = 0;
    virtual Status removeAll(const fs::path& path) = 0;
    virtual Status rename(const fs::path& from, const fs::path& to) = 0;
    // Milliseconds since 1970-01-01 UTC; 0 when unreadable or earlier.
    virtual std::int64_t modifiedMs(const fs::path& path) = 0;
};

// A path as UTF-8 text, the way records carry it.
std::string utf8Path(const fs::path& path);
// A path from UTF-8 text.
fs::path pathFromUtf8(std::string_view text);
// Whether text is well-formed UTF-8.
bool isUtf8(std::string_view text);
// Whether a folder entry's name is well-formed UTF-8 (records can only carry such names).
bool hasUtf8Name(const fs::path& entry);

// The real disk. Every write and rename is flushed, the folder it changed included.
class DiskAvatarFiles final : public AvatarFiles {
public:
    explicit DiskAvatarFiles(FolderSync flushFolder = syncFolder)
        : flushFolder_(std::move(flushFolder)) {}

    bool isDirectory(const fs::path& path) override;
    bool exists(const fs::path& path) override;
    Result<std::vector<fs::path>> list(const fs::path& folder) override;
    Result<std::string> readFile(const fs::path& file) override;
    Status writeFile(const fs::path& file, std::string_view bytes) override;
    Status replaceFile(const fs::path& file, std::string_view bytes) override;
    Status createDirectories(const fs::path& folder) override;
    Status removeAll(const fs::path& path) override;
    Status rename(const fs::path& from, const fs::path& to) override;
    std::int64_t modifiedMs(const fs::path& path) override;

private:
    FolderSync flushFolder_;
};

// Names of the folders in `parent` that listings show: well-formed UTF-8, not hidden (not
// beginning with "."), sorted by their bytes.
Result<std::vector<std::string>> visibleFolders(AvatarFiles& files, const fs::path& parent);

} // namespace tiko::avatars
