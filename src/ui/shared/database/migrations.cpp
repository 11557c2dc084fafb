/*
 * Brings a database up to a list of numbered scripts and records each one in a bookkeeping table.
 * A run first compares the records with the list without taking the write lock, and stops there if
 * nothing is missing. Otherwise it takes the lock, reads and checks the records again, and applies
 * the missing versions in ascending order inside one transaction, so a failure leaves the earlier
 * schema in place. The stored checksum ties a record to the exact script text.
 */
#include "migrations.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

namespace tiko::db {
namespace {

// IF NOT EXISTS matters because this runs whenever some version is missing, usually on a file that
// already has the table.
const char* const kCreateBookkeeping = R"(CREATE TABLE IF NOT EXISTS schema_migrations (
    version INTEGER PRIMARY KEY,
    description TEXT NOT NULL,
    installed_on INTEGER NOT NULL,
    success INTEGER NOT NULL,
    checksum TEXT NOT NULL,
    execution_time INTEGER NOT NULL
))";

struct Recorded {
    bool success = false;
    std::string checksum;
};

Result<std::map<int, Recorded>> readRecords(Database& db) {
    using R = Result<std::map<int, Recorded>>;
    // Looks for the table first, since selecting from a missing one is an error. A new file thus
    // gives an empty map, and this read needs no write access.
    auto exists = db.select("SELECT name FROM sqlite_master WHERE type = 'table' AND name = $1",
                            {kMigrationTable});
    if (!exists) {
        return R::failure(exists.error());
    }
    std::map<int, Recorded> out;
    if (exists.value().empty()) {
        return out;
    }
    auto rows = db.select("SELECT version, success, checksum FROM schema_migrations");
    if (!rows) {
        return R::failure(rows.error());
    }
    for (const auto& row : rows.value()) {
        if (!row["version"].is_number_integer()) {
            continue;
        }
        Recorded r;
        // Only a numeric zero marks a failed migration; other values count as success.
        r.success = !(row["success"].is_number() && row["success"].get<double>() == 0);
        // A checksum that is not text becomes empty and can never equal the 16 digits of a
        // computed one, so verify rejects the record.
        r.checksum = row["checksum"].is_string() ? row["checksum"].get<std::string>() : "";
        out[row["version"].get<int>()] = r;
    }
    return out;
}

Result<bool> hasColumn(Database& db, const AddedColumn& c) {
    auto rows = db.select("SELECT name FROM pragma_table_info($1)", {c.table});
    if (!rows) {
        return Result<bool>::failure(rows.error());
    }
    return std::any_of(rows.value().begin(), rows.value().end(),
                       [&](const Row& r) { return r["name"] == c.column; });
}

// Checks the records against the list; true when every known version is recorded.
Result<bool> verify(const std::map<int, Recorded>& records,
                    const std::vector<Migration>& migrations) {
    bool complete = true;
    for (const auto& m : migrations) {
        const auto it = records.find(m.version);
        if (it == records.end()) {
            // A missing version does not end the loop, so records of later versions are still
            // checked. With 1 and 2 recorded out of four, the result is false and not an error.
            complete = false;
            continue;
        }
        if (!it->second.success) {
            return Result<bool>::failure("migration " + std::to_string(m.version) +
                                         " was partially applied or failed previously");
        }
        // Even a changed space in a script alters its checksum, so a script that has been recorded
        // in a database must keep its text.
        if (it->second.checksum != scriptChecksum(m.sql)) {
            return Result<bool>::failure("migration " + std::to_string(m.version) +
                                         " was previously applied but has been modified");
        }
    }
    return complete;
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

// Hashes the script byte by byte in the manner of FNV-1a, with the 64-bit product wrapping on
// overflow. Databases store the result, so changing the constants or the order of the two
// operations would make existing records look modified.
std::string scriptChecksum(const std::string& sql) {
    std::uint64_t h = 14695981039346656037ull;
    // The bytes are read as unsigned so that non-ASCII text hashes the same whether or not plain
    // char is signed.
    for (const unsigned char c : sql) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i) {
        // Filled from the right, lowest four bits first: a hash ending in 0x2a puts "a" at
        // position 15 and "2" at 14. Leading zeros stay, so the length is fixed.
        out[static_cast<std::size_t>(i)] = digits[h & 0xf];
        h >>= 4;
    }
    return out;
}

// Schema changes belong in a new entry with a higher version, since verify refuses edited scripts.
// Tables and indexes use IF NOT EXISTS and can run over existing ones. SQLite has no such form for
// ADD COLUMN, so those entries name their column and runMigrations looks for it first.
const std::vector<Migration>& companionMigrations() {
    static const std::vector<Migration> list = {
        {1, "settings, reminders, characters and activity history",
         R"(CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS reminders (
    id TEXT PRIMARY KEY NOT NULL,
    kind TEXT NOT NULL,
    title TEXT NOT NULL,
    message TEXT NOT NULL,
    enabled INTEGER NOT NULL DEFAULT 1,
    interval_minutes REAL NOT NULL,
    animation TEXT NOT NULL,
    follow_up_animation TEXT,
    bubble_seconds REAL NOT NULL DEFAULT 8,
    sound TEXT,
    last_triggered INTEGER,
    next_trigger INTEGER NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS characters (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    version TEXT NOT NULL,
    source_path TEXT,
    installed_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS character_preferences (
    character_id TEXT PRIMARY KEY NOT NULL REFERENCES characters (id) ON DELETE CASCADE,
    scale REAL NOT NULL DEFAULT 1,
    walk_speed REAL
);
CREATE TABLE IF NOT EXISTS activity_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    at INTEGER NOT NULL,
    kind TEXT NOT NULL,
    detail TEXT
);
CREATE INDEX IF NOT EXISTS idx_activity_at ON activity_history (at);
)",
         std::nullopt},
        {2, "per-reminder avatar", "ALTER TABLE reminders ADD COLUMN avatar_id TEXT;\n",
         AddedColumn{"reminders", "avatar_id"}},
        {3, "alarms at a time of day",
         R"(CREATE TABLE IF NOT EXISTS alarms (
    id TEXT PRIMARY KEY,
    label TEXT NOT NULL,
    message TEXT NOT NULL DEFAULT '',
    enabled INTEGER NOT NULL DEFAULT 1,
    at_minutes INTEGER NOT NULL,
    repeat_daily INTEGER NOT NULL DEFAULT 0,
    lead_minutes INTEGER NOT NULL DEFAULT 5,
    avatar_id TEXT,
    next_trigger INTEGER NOT NULL,
    lead_done INTEGER NOT NULL DEFAULT 0,
    last_triggered INTEGER,
    sort_order INTEGER NOT NULL DEFAULT 0
);
)",
         std::nullopt},
        {4, "per-alarm animation pose", "ALTER TABLE alarms ADD COLUMN animation TEXT;\n",
         AddedColumn{"alarms", "animation"}},
    };
    return list;
}

Result<MigrationReport> runMigrations(Database& db, const std::vector<Migration>& migrations) {
    using R = Result<MigrationReport>;
    std::vector<Migration> ordered = migrations;
    // Sorting makes the order of the list irrelevant; version 2 alters a table that version 1
    // creates, so it must run after it.
    std::sort(ordered.begin(), ordered.end(),
              [](const Migration& a, const Migration& b) { return a.version < b.version; });

    auto unknownOf = [&](const std::map<int, Recorded>& records) {
        std::vector<int> unknown;
        for (const auto& entry : records) {
            const int version = entry.first;
            if (std::none_of(ordered.begin(), ordered.end(),
                             [&](const Migration& m) { return m.version == version; })) {
                unknown.push_back(version);
            }
        }
        return unknown;
    };

    // Usual case first, without taking the write lock: everything is recorded already.
    auto records = readRecords(db);
    if (!records) {
        return R::failure(records.error());
    }
    auto complete = verify(records.value(), ordered);
    if (!complete) {
        return R::failure(complete.error());
    }
    MigrationReport report;
    if (complete.value()) {
        report.unknown = unknownOf(records.value());
        return report;
    }

    // IMMEDIATE takes the write lock at the start, so of two connections migrating at once the
    // second waits here until the first is done.
    if (auto s = db.executeScript("BEGIN IMMEDIATE"); !s) {
        return R::failure(s.error());
    }
    // Undoes the whole transaction, including versions already run in this call, and returns the
    // error that caused it and not the outcome of the rollback.
    auto rollback = [&](const std::string& error) {
        (void)db.executeScript("ROLLBACK");
        return R::failure(error);
    };
    if (auto s = db.executeScript(kCreateBookkeeping); !s) {
        return rollback(s.error());
    }
    // Another connection may have finished the work while we waited for the lock.
    records = readRecords(db);
    if (!records) {
        return rollback(records.error());
    }
    // The completeness result is not needed here, only the error: if another connection has
    // recorded everything, the loop below skips each version and the commit changes nothing.
    complete = verify(records.value(), ordered);
    if (!complete) {
        return rollback(complete.error());
    }
    for (const auto& m : ordered) {
        if (records.value().count(m.version) != 0) {
            continue;
        }
        const auto started = std::chrono::steady_clock::now();
        bool adopt = false;
        if (m.addsColumn) {
            auto present = hasColumn(db, *m.addsColumn);
            if (!present) {
                return rollback(present.error());
            }
            // A column that already exists means the script's work is done, and running it would
            // fail with a duplicate column. The version is recorded without running the script.
            adopt = present.value();
        }
        if (!adopt) {
            if (auto s = db.executeScript(m.sql); !s) {
                return rollback("migration " + std::to_string(m.version) + " (" + m.description +
                                ") failed: " + s.error());
            }
        }
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
        // An adopted version gets the same record as an applied one, so later runs check it alike.
        // Success is written as 1 because a failing script rolls its record back too. The install
        // time is in milliseconds, the duration in microseconds.
        auto recorded = db.execute(
            "INSERT INTO schema_migrations (version, description, installed_on, success, "
            "checksum, execution_time) VALUES ($1, $2, $3, 1, $4, $5)",
            {m.version, m.description, nowMs(), scriptChecksum(m.sql),
             static_cast<std::int64_t>(took)});
        if (!recorded) {
            return rollback(recorded.error());
        }
        (adopt ? report.adopted : report.applied).push_back(m.version);
    }
    // A failed commit can leave the transaction open, so it is rolled back to free the connection
    // and its lock.
    if (auto s = db.executeScript("COMMIT"); !s) {
        return rollback(s.error());
    }
    // The records read under the lock are enough, as versions added since then come from the list
    // and cannot be unknown.
    report.unknown = unknownOf(records.value());
    return report;
}

} // namespace tiko::db
