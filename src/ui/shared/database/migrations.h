#pragma once

#include "base/result.h"
#include "database.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::db {

// A plain column addition is not idempotent; the runner uses this to see whether a file that
// has no record of the version already carries the column.
struct AddedColumn {
    std::string table;
    std::string column;
};

struct Migration {
    int version = 0;
    std::string description;
    std::string sql;
    // Set for column additions; scripts without it must be safe to run again.
    std::optional<AddedColumn> addsColumn;
};

// The four versions of "companion.db", in order.
const std::vector<Migration>& companionMigrations();

// The table that records what has been applied to a file.
inline constexpr const char* kMigrationTable = "schema_migrations";

struct MigrationReport {
    std::vector<int> applied; // scripts run now
    std::vector<int> adopted; // found already in place (a file carried over from an
                              // earlier install) and recorded without running again
    std::vector<int> unknown; // recorded versions this build does not know
};

// Brings the file up to the newest version. Each missing version is applied whole and recorded
// with its description, success flag, checksum and the time it took; all of it happens under
// one write lock, so a second connection opening at the same time waits and then finds the
// work done. A version recorded as failed, or recorded with a different checksum, stops the
// open. Versions newer than the list are reported and left alone (never downgraded).
Result<MigrationReport> runMigrations(Database& db, const std::vector<Migration>& migrations);

// Stable checksum of a script (FNV-1a, 64 bits, as 16 hex digits).
std::string scriptChecksum(const std::string& sql);

} // namespace tiko::db
