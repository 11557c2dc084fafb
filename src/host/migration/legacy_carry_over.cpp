/*
 * Copies the database files and the avatar folder of an earlier identifier, found beside the data
 * directory, into that directory. Two empty files carry the state between starts: kMarkerFile
 * means the matter is settled and ends the run at once, kPendingFile means a copy began and did
 * not finish. The caller gets no result; a failed database copy is logged and leaves the done
 * marker unwritten, so the next start tries again.
 */
#include "legacy_carry_over.h"

#include "base/atomic_file.h"
#include "base/private_files.h"

#include <random>

namespace tiko::host::migration {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTarget = log::target::kMigration;

// Gives UTF-8 for the log whatever the platform's native path encoding is.
std::string text(const fs::path& p) {
    const auto u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
}

// A failure here is only warned about; without the marker the next start goes through the checks
// again.
void writeMarker(const fs::path& dataDir, log::Logger& logger, CarryOverFiles& files) {
    if (auto st = files.createDirectories(dataDir); !st) {
        logger.warn(kTarget, "[MIGRATE] Could not create the data directory: " + st.error());
        return;
    }
    if (auto st = files.writeFile(dataDir / kMarkerFile, ""); !st) {
        logger.warn(kTarget, "[MIGRATE] Could not write the migration marker: " + st.error());
    }
}

// Best effort: an entry that cannot be copied is warned about and its siblings still follow. A
// missing source folder is passed over silently.
void copyTree(const fs::path& from, const fs::path& to, log::Logger& logger,
              CarryOverFiles& files) {
    if (!files.isDirectory(from)) {
        return;
    }
    if (auto st = files.createDirectories(to); !st) {
        logger.warn(kTarget, "[MIGRATE] Could not create " + text(to) + ": " + st.error());
        return;
    }
    for (const auto& entry : files.list(from)) {
        const fs::path target = to / entry.filename();
        if (files.isDirectory(entry)) {
            copyTree(entry, target, logger, files);
        } else if (auto st = files.copyFile(entry, target); !st) {
            logger.warn(kTarget, "[MIGRATE] Could not copy " + text(entry) + ": " + st.error());
        }
    }
}

void removeDatabaseFiles(const fs::path& dataDir, CarryOverFiles& files) {
    for (const char* name : kDatabaseFiles) {
        (void)files.removeFile(dataDir / name);
    }
}

} // namespace

bool CarryOverFiles::exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

bool CarryOverFiles::isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

Status CarryOverFiles::createDirectories(const fs::path& p) {
    return createPrivateFolders(p);
}

Status CarryOverFiles::copyFile(const fs::path& from, const fs::path& to) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // The copy is built under a random name in the target's own folder, so the final rename stays
    // within one file system and the real name never shows a half-written file.
    const fs::path temp =
        to.parent_path() / ("." + to.filename().string() + "." + std::to_string(rng()) + ".tmp");
    std::error_code ec;
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    // A copy takes the old file's mode, which the old version left open to everyone.
    if (!ec) {
        // Done before the rename, so the file never appears under its final name with the wider
        // mode.
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, ec);
    }
    if (!ec) {
        fs::rename(temp, to, ec);
    }
    if (ec) {
        // A separate error code keeps the first failure's message for the result.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Status::failure(ec.message());
    }
    return {};
}

Status CarryOverFiles::removeFile(const fs::path& p) {
    std::error_code ec;
    // A file that does not exist sets no error, so removing it counts as success.
    fs::remove(p, ec);
    return ec ? Status::failure(ec.message()) : Status{};
}

std::vector<fs::path> CarryOverFiles::list(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // An error ends the walk and the entries gathered so far are returned; a folder that cannot be
    // opened gives an empty list.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        out.push_back(it->path());
    }
    return out;
}

Status CarryOverFiles::writeFile(const fs::path& p, std::string_view bytes) {
    return writeFileAtomically(p, bytes);
}

void runLegacyCarryOver(const std::optional<fs::path>& dataDir, log::Logger& logger) {
    CarryOverFiles files;
    runLegacyCarryOver(dataDir, logger, files);
}

void runLegacyCarryOver(const std::optional<fs::path>& dataDir, log::Logger& logger,
                        CarryOverFiles& files) {
    if (!dataDir || dataDir->empty()) {
        logger.warn(kTarget, "[MIGRATE] No app data directory; skipping legacy carry-over");
        return;
    }
    const fs::path& dir = *dataDir;
    if (files.exists(dir / kMarkerFile)) {
        return;
    }
    const fs::path parent = dir.parent_path();
    // A path without a parent, or a root that is its own parent, has no sibling folders to search,
    // so the matter is marked as settled.
    if (parent.empty() || parent == dir) {
        writeMarker(dir, logger, files);
        return;
    }
    std::optional<fs::path> source;
    // The first identifier whose folder holds the main database file wins, so the order of
    // kLegacyIdentifiers sets the preference.
    for (const char* id : kLegacyIdentifiers) {
        if (files.exists(parent / id / kDatabaseFiles[0])) {
            source = parent / id;
            break;
        }
    }
    // Must be read before the pending file is written further down, or each run would look like a
    // retry.
    const bool retrying = files.exists(dir / kPendingFile);
    if (!source) {
        writeMarker(dir, logger, files);
        (void)files.removeFile(dir / kPendingFile);
        return;
    }
    // A database created by the pages after an unfinished carry-over does not count: only
    // then may the legacy copy replace it.
    if (files.exists(dir / kDatabaseFiles[0]) && !retrying) {
        logger.info(kTarget, "[MIGRATE] A database already exists; leaving the legacy one alone");
        writeMarker(dir, logger, files);
        return;
    }
    // Returning without the done marker lets the next start try again.
    if (auto st = files.createDirectories(dir); !st) {
        logger.error(kTarget, "[MIGRATE] Could not create " + text(dir) + ": " + st.error());
        return;
    }
    // Written before the old files are removed and the first one is copied. If the process ends
    // midway, the next start finds this file and replaces the partial database instead of taking
    // it for the user's own.
    if (auto st = files.writeFile(dir / kPendingFile, ""); !st) {
        logger.warn(kTarget,
                    "[MIGRATE] Could not write the carry-over retry marker: " + st.error());
    }
    // A "-wal" or "-shm" file left beside an earlier database would be replayed into the
    // copied one and damage it.
    removeDatabaseFiles(dir, files);
    int copied = 0;
    for (const char* name : kDatabaseFiles) {
        // Database files that the legacy folder lacks are skipped and not counted as failures.
        if (!files.exists(*source / name)) {
            continue;
        }
        if (auto st = files.copyFile(*source / name, dir / name); !st) {
            logger.error(kTarget,
                         std::string("[MIGRATE] Could not copy ") + name + ": " + st.error());
            // Drops the incomplete set, so that no database file is left without its companions.
            // The pending file stays and the done marker is not written, which makes the next
            // start a retry.
            removeDatabaseFiles(dir, files);
            return;
        }
        ++copied;
    }
    copyTree(*source / kAvatarFolder, dir / kAvatarFolder, logger, files);
    logger.info(kTarget, "[MIGRATE] Carried " + std::to_string(copied) + " file(s) over from " +
                             text(*source));
    // The done marker comes first: if the process ends before the pending file is removed, the
    // next start still stops at the marker and does not copy over newer data.
    writeMarker(dir, logger, files);
    (void)files.removeFile(dir / kPendingFile);
}

} // namespace tiko::host::migration
