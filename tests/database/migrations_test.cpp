/*
 * Runs the schema migrations on real SQLite files in scratch folders and checks the resulting
 * schema, the surviving rows and the records in schema_migrations. A test starts from an empty
 * folder or from a file that makeFixture fills with raw SQL, then goes through
 * openCompanionDatabase, or calls runMigrations directly where it needs the applied and adopted
 * lists. The query helpers turn the outcome into sets, vectors and JSON text that can be compared.
 * A connection that prepares a file is closed by leaving its scope before the file is opened
 * again, except in the test about two connections at once.
 */
#include "database/storage_test_support.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/database/migrations.h"

#include <gtest/gtest.h>
#include <set>

namespace tiko::db {
namespace {

using testing::CollectingSink;
using testing::ScratchDir;

// Schema of an earlier install at version 1: no bookkeeping of ours, no avatar column.
const char* const kVersion1Fixture = R"(
CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
CREATE TABLE reminders (id TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, title TEXT NOT NULL,
  message TEXT NOT NULL, enabled INTEGER NOT NULL DEFAULT 1, interval_minutes REAL NOT NULL,
  animation TEXT NOT NULL, follow_up_animation TEXT, bubble_seconds REAL NOT NULL DEFAULT 8,
  sound TEXT, last_triggered INTEGER, next_trigger INTEGER NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0);
CREATE TABLE characters (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, version TEXT NOT NULL,
  source_path TEXT, installed_at INTEGER NOT NULL);
CREATE TABLE character_preferences (character_id TEXT PRIMARY KEY NOT NULL
  REFERENCES characters(id) ON DELETE CASCADE, scale REAL NOT NULL DEFAULT 1, walk_speed REAL);
CREATE TABLE activity_history (id INTEGER PRIMARY KEY AUTOINCREMENT, at INTEGER NOT NULL,
  kind TEXT NOT NULL, detail TEXT);
CREATE INDEX idx_activity_at ON activity_history(at);
INSERT INTO settings VALUES ('settings', '{"general":{"soundEnabled":false}}');
INSERT INTO reminders (id, kind, title, message, interval_minutes, animation, next_trigger)
  VALUES ('water', 'water', 'Drink water', 'Sip!', 45, 'wave', 1700000000000);
)";

// Version 3 adds the avatar column and the alarms table; this earlier install kept its own
// bookkeeping under another name with checksums that mean nothing to us.
const char* const kVersion3Additions = R"(
ALTER TABLE reminders ADD COLUMN avatar_id TEXT;
CREATE TABLE alarms (id TEXT PRIMARY KEY, label TEXT NOT NULL, message TEXT NOT NULL DEFAULT '',
  enabled INTEGER NOT NULL DEFAULT 1, at_minutes INTEGER NOT NULL,
  repeat_daily INTEGER NOT NULL DEFAULT 0, lead_minutes INTEGER NOT NULL DEFAULT 5,
  avatar_id TEXT, next_trigger INTEGER NOT NULL, lead_done INTEGER NOT NULL DEFAULT 0,
  last_triggered INTEGER, sort_order INTEGER NOT NULL DEFAULT 0);
CREATE TABLE legacy_migrations (version INTEGER PRIMARY KEY, description TEXT, checksum BLOB);
INSERT INTO legacy_migrations VALUES (1, 'one', x'00'), (2, 'two', x'01'), (3, 'three', x'02');
UPDATE reminders SET avatar_id = 'user:fox';
INSERT INTO alarms (id, label, at_minutes, next_trigger) VALUES ('alarm-1', 'Call', 420, 5);
)";

// Writes the script through a plain Database, so no migration runs and schema_migrations does not
// exist when the test opens the file. The connection closes on return. A failing ASSERT leaves
// only this helper; the calling test carries on with whatever was created.
void makeFixture(const std::filesystem::path& dir, const std::string& sql) {
    std::filesystem::create_directories(dir);
    auto db = Database::open(dir / kDatabaseFileName);
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(db.value()->executeScript(sql).ok());
}

// Records a failed open as a test failure and then returns null. The logger's tag DB gives the
// [DB] prefix that the test with the newer version looks for in the sink.
std::unique_ptr<Database> openCompanion(const std::filesystem::path& dir, CollectingSink& sink) {
    ui::PageLogger log("DB", sink);
    auto db = openCompanionDatabase(dir, log);
    EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error());
    return db.ok() ? std::move(db).value() : nullptr;
}

std::set<std::string> schemaNames(Database& db) {
    // Selects indexes as well as tables, which is how idx_activity_at gets into the set. SQLite's
    // internal objects are filtered out, such as the sqlite_sequence table that an AUTOINCREMENT
    // column brings with it.
    auto rows = db.select("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'");
    std::set<std::string> names;
    for (const auto& r : rows.value()) {
        names.insert(r["name"].get<std::string>());
    }
    return names;
}

// The names come in column order, and SQLite puts a column added by ALTER TABLE at the end, so
// back() gives the latest addition. An unknown table yields no rows and therefore an empty vector,
// on which back() must not be called.
std::vector<std::string> columns(Database& db, const std::string& table) {
    auto rows = db.select("SELECT name FROM pragma_table_info($1)", {table});
    std::vector<std::string> out;
    for (const auto& r : rows.value()) {
        out.push_back(r["name"].get<std::string>());
    }
    return out;
}

// Renders the records as one JSON array. Rows are sorted by version and keys follow the SELECT
// list, so the text can be compared as a whole; installed_on is left out, so the time of the run
// does not matter.
std::string bookkeeping(Database& db) {
    auto rows =
        db.select("SELECT version, description, success FROM schema_migrations ORDER BY version");
    EXPECT_TRUE(rows.ok());
    return Row(rows.value()).dump();
}

// The adjacent literals join into one string without spaces or line breaks, which is the compact
// form dump() produces. A new migration or a reworded description has to be repeated here, because
// the comparisons are exact.
const char* const kAllFour =
    R"([{"version":1,"description":"settings, reminders, characters and activity history","success":1},)"
    R"({"version":2,"description":"per-reminder avatar","success":1},)"
    R"({"version":3,"description":"alarms at a time of day","success":1},)"
    R"({"version":4,"description":"per-alarm animation pose","success":1}])";

TEST(Migrations, FreshProfileGetsSixTablesTheIndexAndFourRecords) {
    ScratchDir dir;
    CollectingSink sink;
    const auto dataDir = dir / "com.tiko.mer"; // missing folders are created
    auto db = openCompanion(dataDir, sink);
    ASSERT_TRUE(db);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "companion.db"));
    const std::set<std::string> expected = {
        "settings",         "reminders", "characters",      "character_preferences",
        "activity_history", "alarms",    "idx_activity_at", "schema_migrations"};
    auto names = schemaNames(*db);
    // Checks presence only: a missing name is reported, an additional table would pass.
    for (const auto& n : expected) {
        EXPECT_TRUE(names.count(n)) << n;
    }
    EXPECT_EQ(bookkeeping(*db), kAllFour);
    // Both columns stand last because versions 2 and 4 add them to tables that already exist. That
    // also explains the counts below: 13 reminder columns plus avatar_id make 14, and 12 alarm
    // columns plus animation make 13.
    EXPECT_EQ(columns(*db, "reminders").back(), "avatar_id");
    EXPECT_EQ(columns(*db, "alarms").back(), "animation");
    EXPECT_EQ(columns(*db, "reminders").size(), 14u);
    EXPECT_EQ(columns(*db, "alarms").size(), 13u);
}

TEST(Migrations, SecondOpenAppliesNothing) {
    ScratchDir dir;
    CollectingSink sink;
    auto first = openCompanion(dir.path(), sink);
    ASSERT_TRUE(first);
    auto before = first->select("SELECT version, installed_on FROM schema_migrations");
    // The open above has already recorded all four versions, so a direct run on the same
    // connection has nothing to apply and nothing to adopt.
    auto report = runMigrations(*first, companionMigrations());
    ASSERT_TRUE(report.ok());
    EXPECT_TRUE(report.value().applied.empty());
    EXPECT_TRUE(report.value().adopted.empty());
    auto second = openCompanion(dir.path(), sink); // the other page's connection
    ASSERT_TRUE(second);
    auto after = second->select("SELECT version, installed_on FROM schema_migrations");
    // Comparing installed_on as well as version shows that the second open did not rewrite the
    // records; equal versions alone would not reveal a delete and re-insert.
    EXPECT_EQ(Row(before.value()).dump(), Row(after.value()).dump());
}

TEST(Migrations, CarriedOverVersionOneFileComesUpToFourKeepingRows) {
    ScratchDir dir;
    makeFixture(dir.path(), kVersion1Fixture);
    auto db = Database::open(dir / kDatabaseFileName);
    ASSERT_TRUE(db.ok());
    auto report = runMigrations(*db.value(), companionMigrations());
    ASSERT_TRUE(report.ok()) << report.error();
    // Version 1 is listed as applied although its tables are already there, because the file holds
    // no record of it. Its script must therefore tolerate existing tables, and the row checks
    // below would fail if it replaced them.
    EXPECT_EQ(report.value().applied, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(bookkeeping(*db.value()), kAllFour);
    auto rows = db.value()->select("SELECT id, message, avatar_id, bubble_seconds FROM reminders");
    // The fixture's INSERT sets neither of the last two columns. avatar_id is null because the
    // column was added to an existing row, and bubble_seconds is the default 8, printed as 8.0
    // because the column is REAL.
    EXPECT_EQ(Row(rows.value()).dump(),
              R"([{"id":"water","message":"Sip!","avatar_id":null,"bubble_seconds":8.0}])");
    auto settings = db.value()->select("SELECT value FROM settings WHERE key = $1", {"settings"});
    EXPECT_EQ(settings.value().at(0)["value"], R"({"general":{"soundEnabled":false}})");
}

TEST(Migrations, CarriedOverVersionThreeFileWithForeignBookkeepingAddsOnlyTheMissingColumn) {
    ScratchDir dir;
    // The order of the two scripts matters: the additions alter reminders and update its row, so
    // the table and the row must exist first.
    makeFixture(dir.path(), std::string(kVersion1Fixture) + kVersion3Additions);
    CollectingSink sink;
    auto db = openCompanion(dir.path(), sink);
    ASSERT_TRUE(db);
    // All four records are new here. The three rows in legacy_migrations are not taken for ours,
    // so their checksums cause no mismatch.
    EXPECT_EQ(bookkeeping(*db), kAllFour);
    auto reminders = db->select("SELECT id, avatar_id FROM reminders");
    EXPECT_EQ(Row(reminders.value()).dump(), R"([{"id":"water","avatar_id":"user:fox"}])");
    auto alarms = db->select("SELECT id, label, message, lead_minutes, animation FROM alarms");
    EXPECT_EQ(
        Row(alarms.value()).dump(),
        R"([{"id":"alarm-1","label":"Call","message":"","lead_minutes":5,"animation":null}])");
    // The avatar column was already there: exactly one, recorded without running again.
    auto cols = columns(*db, "reminders");
    EXPECT_EQ(std::count(cols.begin(), cols.end(), "avatar_id"), 1);
}

TEST(Migrations, RecordsOfOurOwnAtVersionThreeRunOnlyVersionFour) {
    ScratchDir dir;
    {
        auto db = Database::open(dir / kDatabaseFileName);
        ASSERT_TRUE(db.ok());
        // Takes versions 1 to 3. The two iterators come from separate calls, so this works only
        // because companionMigrations() refers to the same list each time; returning a fresh copy
        // would break the range.
        std::vector<Migration> firstThree(companionMigrations().begin(),
                                          companionMigrations().begin() + 3);
        auto report = runMigrations(*db.value(), firstThree);
        ASSERT_TRUE(report.ok());
        EXPECT_EQ(report.value().applied, (std::vector<int>{1, 2, 3}));
    }
    // The block above has closed its connection, so the three records are read back from the file.
    auto db = Database::open(dir / kDatabaseFileName);
    auto report = runMigrations(*db.value(), companionMigrations());
    ASSERT_TRUE(report.ok()) << report.error();
    EXPECT_EQ(report.value().applied, (std::vector<int>{4}));
    // Version 2 finds its column in place here too, but it has a record and is simply skipped.
    // Adoption is for versions whose change is present without a record.
    EXPECT_TRUE(report.value().adopted.empty());
}

TEST(Migrations, ColumnPresentWithoutRecordIsAdoptedNotAddedTwice) {
    ScratchDir dir;
    makeFixture(dir.path(), std::string(kVersion1Fixture) + kVersion3Additions +
                                "ALTER TABLE alarms ADD COLUMN animation TEXT;");
    auto db = Database::open(dir / kDatabaseFileName);
    auto report = runMigrations(*db.value(), companionMigrations());
    ASSERT_TRUE(report.ok()) << report.error();
    // Versions 2 and 4 each add one column, and SQLite rejects adding a column that exists, so
    // they are recorded without running. Versions 1 and 3 create tables and do run over the
    // existing ones. Each version appears in exactly one of the two lists, and together they make
    // up the four records.
    EXPECT_EQ(report.value().adopted, (std::vector<int>{2, 4}));
    EXPECT_EQ(report.value().applied, (std::vector<int>{1, 3}));
    EXPECT_EQ(bookkeeping(*db.value()), kAllFour);
}

TEST(Migrations, InsertDefaultsOfTheSchema) {
    ScratchDir dir;
    CollectingSink sink;
    auto db = openCompanion(dir.path(), sink);
    // Both inserts leave out the columns that are read back below, so those values come from the
    // DEFAULT clauses of the migrated schema. Changing a default there changes the rows of callers
    // that omit the column.
    ASSERT_TRUE(db->execute("INSERT INTO alarms (id, label, at_minutes, next_trigger) "
                            "VALUES ($1, $2, $3, $4)",
                            {"a", "Tea", 600, 1})
                    .ok());
    ASSERT_TRUE(db->execute("INSERT INTO reminders (id, kind, title, message, interval_minutes, "
                            "animation, next_trigger) VALUES ($1, $2, $3, $4, $5, $6, $7)",
                            {"r", "custom", "T", "M", 5, "wave", 1})
                    .ok());
    auto alarm = db->select("SELECT message, lead_minutes, enabled, repeat_daily, lead_done, "
                            "sort_order FROM alarms");
    EXPECT_EQ(
        alarm.value().at(0).dump(),
        R"({"message":"","lead_minutes":5,"enabled":1,"repeat_daily":0,"lead_done":0,"sort_order":0})");
    auto reminder = db->select("SELECT bubble_seconds, enabled, sort_order FROM reminders");
    // 8.0 beside plain 1 and 0 also pins the column types: bubble_seconds is REAL, the other two
    // are integers.
    EXPECT_EQ(reminder.value().at(0).dump(),
              R"({"bubble_seconds":8.0,"enabled":1,"sort_order":0})");
}

TEST(Migrations, UnknownNewerVersionOpensWithAWarningAndIsKept) {
    ScratchDir dir;
    CollectingSink sink;
    {
        auto db = openCompanion(dir.path(), sink);
        // The open has just written records 1 to 4, so version 5 is one above the highest that the
        // migration list knows.
        ASSERT_TRUE(db->execute("INSERT INTO schema_migrations (version, description, "
                                "installed_on, success, checksum, execution_time) "
                                "VALUES (5, 'from a newer build', 0, 1, 'x', 0)")
                        .ok());
    }
    auto db = openCompanion(dir.path(), sink);
    ASSERT_TRUE(db);
    EXPECT_TRUE(sink.contains("[DB] The database records schema version(s) this build does not "
                              "know; opening it without downgrading 5"));
    auto rows = db->select("SELECT count(*) AS n FROM schema_migrations");
    // This 5 is a count, not the version: four records of this build plus the inserted one, which
    // the open must not delete.
    EXPECT_EQ(rows.value().at(0)["n"], 5);
}

TEST(Migrations, FailedOrChangedRecordStopsTheOpenNamingTheVersion) {
    // tamper is SQL run on a fully migrated file; error is the complete message expected from the
    // next open.
    struct Case {
        const char* tamper;
        const char* error;
    };
    const Case cases[] = {
        {"UPDATE schema_migrations SET success = 0 WHERE version = 3",
         "migration 3 was partially applied or failed previously"},
        {"UPDATE schema_migrations SET checksum = 'abc' WHERE version = 2",
         "migration 2 was previously applied but has been modified"},
    };
    for (const auto& c : cases) {
        // A folder per case keeps the damage apart. With a shared one, the cleared success flag of
        // version 3 would still be there when the checksum case runs.
        ScratchDir dir;
        CollectingSink sink;
        {
            auto db = openCompanion(dir.path(), sink);
            ASSERT_TRUE(db->executeScript(c.tamper).ok());
        }
        ui::PageLogger log("DB", sink);
        // Calls openCompanionDatabase itself, since openCompanion would count the expected refusal
        // as a test failure.
        auto db = openCompanionDatabase(dir.path(), log);
        ASSERT_FALSE(db.ok()) << c.tamper;
        EXPECT_EQ(db.error(), c.error);
        // A refused file is left where it is.
        EXPECT_TRUE(std::filesystem::exists(dir / kDatabaseFileName));
    }
}

TEST(Migrations, FailingScriptLeavesNothingHalfApplied) {
    ScratchDir dir;
    // A broken script after four good ones: the whole run is rolled back, nothing recorded.
    std::vector<Migration> list = companionMigrations();
    // list is a copy, so the broken entry does not reach the shared migrations. Its first
    // statement succeeds and only the second fails, so table extra shows whether a partly executed
    // script is undone as well.
    list.push_back({5, "broken", "CREATE TABLE extra (x); INSERT INTO nowhere VALUES (1);", {}});
    auto db = Database::open(dir / kDatabaseFileName);
    auto report = runMigrations(*db.value(), list);
    ASSERT_FALSE(report.ok());
    EXPECT_NE(report.error().find("migration 5 (broken) failed: no such table: nowhere"),
              std::string::npos)
        << report.error();
    // An empty set means that schema_migrations itself is gone too. SQLite can roll back CREATE
    // TABLE, so the bookkeeping table and the four good versions disappear together with the
    // broken one.
    EXPECT_TRUE(schemaNames(*db.value()).empty());
}

} // namespace
} // namespace tiko::db
