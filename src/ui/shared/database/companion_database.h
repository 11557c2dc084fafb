#pragma once

#include "base/result.h"
#include "database.h"
#include "ui/shared/logger/page_logger.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace tiko::db {

inline constexpr const char* kDatabaseFileName = "companion.db";

// Opens "companion.db" in the application data folder (creating the folder when missing) and
// brings it to the newest version. A file that is not a readable database (damaged, or not
// SQLite at all) is never overwritten: it is renamed aside together with its "-wal" and "-shm"
// files, an error line says where it went, and a fresh database is started in its place.
// Locks and other errors fail the open and leave the file alone.
Result<std::unique_ptr<Database>> openCompanionDatabase(const std::filesystem::path& dataDir,
                                                        ui::PageLogger& log,
                                                        const ConnectionOptions& options = {});

// The one handle a page shares: the first caller opens, callers on other threads wait for that
// same open, later callers get the finished handle. A failed open is forgotten, so the next
// caller tries again.
class SharedDatabase {
public:
    SharedDatabase(std::filesystem::path dataDir, ui::PageLogSink& sink,
                   ConnectionOptions options = {});

    Result<std::shared_ptr<Database>> get();

private:
    std::filesystem::path dataDir_;
    ui::PageLogger log_;
    ConnectionOptions options_;
    std::mutex mutex_;
    std::shared_ptr<Database> db_;
};

} // namespace tiko::db
