#pragma once

#include "base/result.h"
#include "host/logging/logger.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tiko::host::migration {

// Data folders of earlier releases, siblings of the current one, searched in this order.
inline constexpr const char* kLegacyIdentifiers[] = {"com.tikomr.app", "com.tikomeer.app",
                                                     "com.tikodesk.app"};
inline constexpr const char* kDatabaseFiles[] = {"companion.db", "companion.db-wal",
                                                 "companion.db-shm"};
inline constexpr const char* kAvatarFolder = "avatars";
// The carry-over is finished (done, skipped, or nothing to carry).
inline constexpr const char* kMarkerFile = ".migrated";
// A carry-over was started but has not finished; the next start tries again even though the
// pages may have created an empty database meanwhile.
inline constexpr const char* kPendingFile = ".migration-pending";

// The file operations the carry-over needs, so tests can make single steps fail.
class CarryOverFiles {
public:
    virtual ~CarryOverFiles() = default;
    virtual bool exists(const std::filesystem::path& p);
    virtual bool isDirectory(const std::filesystem::path& p);
    virtual Status createDirectories(const std::filesystem::path& p);
    // Copies whole, replacing the target: a temporary copy in the target's folder is renamed
    // into place, so a crash never leaves half a file under the real name.
    virtual Status copyFile(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual Status removeFile(const std::filesystem::path& p);
    // The readable entries of a folder; unreadable ones are left out.
    virtual std::vector<std::filesystem::path> list(const std::filesystem::path& folder);
    virtual Status writeFile(const std::filesystem::path& p, std::string_view bytes);
};

// Copies the database and the user avatars of the first legacy install that has a database
// into `dataDir` once, before any page opens the database. Never fails: every problem is
// logged (target tiko_mer_lib::migration) and start-up goes on. `dataDir` is empty when the
// application data folder could not be resolved.
void runLegacyCarryOver(const std::optional<std::filesystem::path>& dataDir, log::Logger& logger);
void runLegacyCarryOver(const std::optional<std::filesystem::path>& dataDir, log::Logger& logger,
                        CarryOverFiles& files);

} // namespace tiko::host::migration
