/*
 * Checks the thin layer over a SQLite connection: its settings, how values are bound and read
 * back, and how failures are reported. Tests open a file in a scratch directory through
 * openOrDie(), run statements with numbered placeholders and compare the rows, which come back as
 * JSON. Results carry either a value or an error text, so ok() is checked before most reads. The
 * last tests call Database::open directly, because they need the kind of failure as well as its
 * text.
 */
#include "database/storage_test_support.h"
#include "ui/shared/database/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tiko::db {
namespace {

using testing::ScratchDir;

// ASSERT_TRUE cannot be used in a function that returns a value, so EXPECT_TRUE reports a failed
// open. The error is read only on failure, and the handle is moved out to the caller.
std::unique_ptr<Database> openOrDie(const std::filesystem::path& file,
                                    const ConnectionOptions& options = {}) {
    auto db = Database::open(file, options);
    EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error());
    return std::move(db).value();
}

TEST(Database, OpensWithWriteAheadLogForeignKeysAndBusyTimeout) {
    ScratchDir dir;
    auto db = openOrDie(dir / "a.db");
    // The write-ahead mode is stored in the file, but foreign keys and the busy timeout belong to
    // a connection, so every open has to set them again.
    auto mode = db->select("PRAGMA journal_mode");
    ASSERT_TRUE(mode.ok());
    EXPECT_EQ(mode.value().at(0)["journal_mode"], "wal");
    auto fk = db->select("PRAGMA foreign_keys");
    ASSERT_TRUE(fk.ok());
    EXPECT_EQ(fk.value().at(0)["foreign_keys"], 1);
    auto timeout = db->select("PRAGMA busy_timeout");
    ASSERT_TRUE(timeout.ok());
    EXPECT_EQ(timeout.value().at(0)["timeout"], 5000);
}

TEST(Database, BindsDollarPlaceholdersByNumberNotByPosition) {
    ScratchDir dir;
    auto db = openOrDie(dir / "a.db");
    // The columns have no declared type, so SQLite stores each value as it was bound and the types
    // can be compared after reading.
    ASSERT_TRUE(db->executeScript("CREATE TABLE t (a, b, c, d, e)").ok());
    // $2 appears first in the text; it must still take the second value.
    auto ins = db->execute("INSERT INTO t (b, a, c, d, e) VALUES ($2, $1, $3, $4, $5)",
                           {"first", 42, 1.5, nullptr, true});
    ASSERT_TRUE(ins.ok()) << ins.error();
    EXPECT_EQ(ins.value().rowsAffected, 1);
    EXPECT_EQ(ins.value().lastInsertId, 1);

    // The numbers are swapped compared with the insert: $1 is now 42 and matches b, and $2 is
    // "first" and matches a.
    auto rows = db->select("SELECT a, b, c, d, e FROM t WHERE b = $1 AND a = $2", {42, "first"});
    ASSERT_TRUE(rows.ok()) << rows.error();
    ASSERT_EQ(rows.value().size(), 1u);
    const Row& r = rows.value()[0];
    // SQLite has no boolean type, so true comes back as the integer 1.
    EXPECT_EQ(r.dump(), R"({"a":"first","b":42,"c":1.5,"d":null,"e":1})");
    EXPECT_TRUE(r["b"].is_number_integer());
    EXPECT_TRUE(r["c"].is_number_float());
}

TEST(Database, ReusedPlaceholderBindsOnce) {
    ScratchDir dir;
    auto db = openOrDie(dir / "a.db");
    // $1 appears twice but needs one value: two values serve three placeholders, and 20 + 20 gives
    // 40.
    auto rows = db->select("SELECT $1 + $1 AS twice, $2 AS other", {20, "x"});
    ASSERT_TRUE(rows.ok()) << rows.error();
    EXPECT_EQ(rows.value()[0]["twice"], 40);
    EXPECT_EQ(rows.value()[0]["other"], "x");
}

TEST(Database, RejectsMismatchedValuesAndForeignPlaceholders) {
    ScratchDir dir;
    auto db = openOrDie(dir / "a.db");
    struct Case {
        const char* sql;
        Params params;
        const char* error;
    };
    // Too many values are refused as well as too few, so a miscounted call cannot pass unnoticed.
    // Numbering starts at 1, which rules out $0. A second statement is an error rather than being
    // silently dropped.
    const Case cases[] = {
        {"SELECT $1, $2", {1}, "uses $2 but 1 value(s)"},
        {"SELECT $1", {1, 2}, "2 value(s) were given but the statement uses 1"},
        {"SELECT ?", {1}, "unsupported placeholder"},
        {"SELECT :name", {1}, "unsupported placeholder"},
        {"SELECT $0", {1}, "unsupported placeholder"},
        {"SELECT 1; SELECT 2", {}, "only one statement"},
        {"SELECT $1", {Value::object()}, "must be null, a boolean, a number or a text"},
        {"SELEC 1", {}, "syntax error"},
    };
    for (const auto& c : cases) {
        auto r = db->select(c.sql, c.params);
        ASSERT_FALSE(r.ok()) << c.sql;
        // Only part of the message is compared, so the wording around it may change.
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.sql << " -> " << r.error();
    }
}

TEST(Database, FailingStatementReportsSqliteError) {
    ScratchDir dir;
    auto db = openOrDie(dir / "a.db");
    // NOT NULL is spelled out because SQLite accepts NULL in a primary key that is not an integer
    // one.
    ASSERT_TRUE(db->executeScript("CREATE TABLE t (k TEXT PRIMARY KEY NOT NULL)").ok());
    auto r = db->execute("INSERT INTO t (k) VALUES ($1)", {nullptr});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("NOT NULL constraint failed"), std::string::npos) << r.error();
}

TEST(Database, TwoConnectionsWriteInterleavedAndSeeEachOther) {
    ScratchDir dir;
    auto a = openOrDie(dir / "shared.db");
    auto b = openOrDie(dir / "shared.db");
    ASSERT_TRUE(a->executeScript("CREATE TABLE kv (k TEXT PRIMARY KEY NOT NULL, v INTEGER)").ok());
    const char* upsert =
        "INSERT INTO kv (k, v) VALUES ($1, $2) ON CONFLICT (k) DO UPDATE SET v = excluded.v";
    // Both connections write the same key in each round, with a going last. In the final round i
    // is 199, so b stores 398 and a then replaces it with 399.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(a->execute(upsert, {"a", i}).ok());
        ASSERT_TRUE(b->execute(upsert, {"b", i}).ok());
        ASSERT_TRUE(b->execute(upsert, {"shared", i * 2}).ok());
        ASSERT_TRUE(a->execute(upsert, {"shared", i * 2 + 1}).ok());
    }
    // Each connection must read the same final rows, including those the other one wrote.
    for (auto* db : {a.get(), b.get()}) {
        auto rows = db->select("SELECT k, v FROM kv ORDER BY k");
        ASSERT_TRUE(rows.ok());
        EXPECT_EQ(Row(rows.value()).dump(),
                  R"([{"k":"a","v":199},{"k":"b","v":199},{"k":"shared","v":399}])");
    }
}

TEST(Database, LockedFileIsAnOrdinaryFailureNotDamage) {
    ScratchDir dir;
    const auto file = dir / "locked.db";
    // Uses SQLite directly, so that the lock is held by a connection outside the class under test.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &holder), SQLITE_OK);
    // The open transaction keeps the exclusive lock until the COMMIT at the end, so the open below
    // is bound to meet it.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE t (x); "
                           "BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    OpenFailure failure = OpenFailure::None;
    ConnectionOptions quick;
    // Waits 50 ms for the lock instead of the default 5000, which keeps the test short; the lock
    // is not released in the meantime.
    quick.busyTimeoutMs = 50;
    auto db = Database::open(file, quick, &failure);
    EXPECT_FALSE(db.ok());
    // A file in use is sound, so it must not be reported as NotADatabase.
    EXPECT_EQ(failure, OpenFailure::Other);
    if (!db.ok()) {
        EXPECT_NE(db.error().find("locked"), std::string::npos) << db.error();
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

TEST(Database, ForeignFileIsReportedAsNotADatabase) {
    ScratchDir dir;
    const auto file = dir / "notes.db";
    {
        std::FILE* f = std::fopen(file.string().c_str(), "wb");
        // The content matters: SQLite takes an empty file for a new database, whereas 4096 bytes
        // of text lack its header.
        const std::string text(4096, 'x');
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Starts as None, so the value checked below can only have been set by the open.
    OpenFailure failure = OpenFailure::None;
    auto db = Database::open(file, {}, &failure);
    EXPECT_FALSE(db.ok());
    EXPECT_EQ(failure, OpenFailure::NotADatabase);
}

} // namespace
} // namespace tiko::db
