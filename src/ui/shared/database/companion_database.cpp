/*
 * Opens the companion database, migrates it and shares one handle among threads.
 * SharedDatabase::get() calls openCompanionDatabase under its lock, which makes the folder and
 * runs openAndMigrate. Only when that reports NotADatabase is the file moved aside and the open
 * tried once more on a fresh one.
 */
#include "companion_database.h"

#include "base/private_files.h"
#include "migrations.h"

#include <chrono>
#include <system_error>

namespace tiko::db {
namespace fs = std::filesystem;
namespace {

// Versions 1, 2 and 3 give "1, 2, 3"; an empty list gives empty text.
std::string joinVersions(const std::vector<int>& versions) {
    std::string out;
    for (const int v : versions) {
        out += (out.empty() ? "" : ", ") + std::to_string(v);
    }
    return out;
}

// Renames the database and its companions to "<name>.unreadable-<ms>" (+ "-wal", "-shm"), so
// they can still be opened together later. Returns the new database path.
Result<fs::path> moveAside(const fs::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The new name stays in the same folder, for example "companion.db.unreadable-1700000000000",
    // so the rename does not cross volumes.
    const fs::path aside =
        file.parent_path() / (file.filename().string() + ".unreadable-" + std::to_string(stamp));
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        return Result<fs::path>::failure(ec.message());
    }
    // SQLite finds these files by the database's name, so they take the same new stem. One that
    // does not exist is skipped.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = fs::path(file.string() + suffix);
        if (fs::exists(companion, ec)) {
            fs::rename(companion, fs::path(aside.string() + suffix), ec);
        }
    }
    return aside;
}

Result<std::unique_ptr<Database>> openAndMigrate(const fs::path& file, ui::PageLogger& log,
                                                 const ConnectionOptions& options,
                                                 OpenFailure* failure) {
    // The failure reason is filled in by the open alone; a migration error below returns without
    // setting one.
    auto db = Database::open(file, options, failure);
    if (!db) {
        return db;
    }
    auto report = runMigrations(*db.value(), companionMigrations());
    if (!report) {
        return Result<std::unique_ptr<Database>>::failure(report.error());
    }
    if (!report.value().adopted.empty()) {
        log.info("Recorded schema version(s) already present in the file",
                 joinVersions(report.value().adopted));
    }
    // Unknown versions are only logged, and the open still succeeds.
    if (!report.value().unknown.empty()) {
        log.warn("The database records schema version(s) this build does not know; opening it "
                 "without downgrading",
                 joinVersions(report.value().unknown));
    }
    return db;
}

} // namespace

Result<std::unique_ptr<Database>> openCompanionDatabase(const fs::path& dataDir,
                                                        ui::PageLogger& log,
                                                        const ConnectionOptions& options) {
    using R = Result<std::unique_ptr<Database>>;
    if (Status made = createPrivateFolders(dataDir); !made) {
        return R::failure("Couldn't create app config dir: " + made.error());
    }
    const fs::path file = dataDir / kDatabaseFileName;
    OpenFailure failure = OpenFailure::None;
    auto db = openAndMigrate(file, log, options, &failure);
    // Success and every other kind of failure leave here, before anything is renamed.
    if (db || failure != OpenFailure::NotADatabase) {
        return db;
    }
    // The failed connection is closed by now; Windows would refuse to rename an open file.
    const std::string cause = db.error();
    auto aside = moveAside(file);
    // With the old file still in place no fresh start is tried, and the caller gets the original
    // open error.
    if (!aside) {
        log.error("The local database cannot be read and could not be moved aside",
                  ui::PageError{"Error", cause + "; " + aside.error()});
        return R::failure(cause);
    }
    log.error("The local database could not be read; moved it aside and started a fresh one",
              ui::PageError{"Error", cause + "; kept as " + aside.value().string()});
    // This second result is final: no failure reason is asked for, so one call moves a file aside
    // at most once.
    return openAndMigrate(file, log, options, nullptr);
}

SharedDatabase::SharedDatabase(fs::path dataDir, ui::PageLogSink& sink, ConnectionOptions options)
    : dataDir_(std::move(dataDir))
    , log_("DB", sink)
    , options_(options) {}

Result<std::shared_ptr<Database>> SharedDatabase::get() {
    // Held through the whole open and migration, which is what makes other threads wait for the
    // same handle.
    std::lock_guard lock(mutex_);
    if (db_) {
        return db_;
    }
    auto opened = openCompanionDatabase(dataDir_, log_, options_);
    // db_ stays empty here, so the next call opens again.
    if (!opened) {
        return Result<std::shared_ptr<Database>>::failure(opened.error());
    }
    // Shared ownership keeps the database open for holders of the handle even after this object is
    // gone.
    db_ = std::shared_ptr<Database>(std::move(opened).value());
    log_.info("Local database ready");
    return db_;
}

} // namespace tiko::db
