/*
 * Runs the carry-over of an earlier release's database and avatars on real files in a scratch
 * directory, then checks the files, the log and the markers left behind. A finished run leaves
 * .migrated, which makes later runs do nothing. A failed database copy leaves .migration-pending
 * instead, which lets the next run replace a database made in the meantime. FlakyFiles provokes
 * the failures and CollectingLogger keeps what was reported.
 */
#include "base/atomic_file.h"
#include "database/storage_test_support.h"
#include "host/migration/legacy_carry_over.h"
#include "ui/shared/database/companion_database.h"

#include <gtest/gtest.h>
#include <set>

namespace tiko::host::migration {
namespace {

namespace fs = std::filesystem;
using tiko::testing::CollectingSink;
using tiko::testing::ScratchDir;

// Owns its text, since the string views given to write() need not outlive the call.
struct Record {
    log::Level level;
    std::string target;
    std::string message;
};

class CollectingLogger final : public log::Logger {
public:
    bool enabled(log::Level) const override { return true; }
    void write(log::Level level, std::string_view target, std::string_view message) override {
        records.push_back({level, std::string(target), std::string(message)});
    }
    std::vector<Record> records;
};

// Fails the copy of files with a given name, while `failing` is set.
class FlakyFiles final : public CarryOverFiles {
public:
    // Compared with the bare file name, so a match fails in whatever folder it lies; empty lets
    // each copy through.
    std::string failingName;
    Status copyFile(const fs::path& from, const fs::path& to) override {
        if (!failingName.empty() && from.filename() == failingName) {
            return Status::failure("Input/output error");
        }
        // Other files are really copied, so a test sees the disk as a partial failure leaves it.
        return CarryOverFiles::copyFile(from, to);
    }
};

// roaming has to be declared before current, which is built from it. The current folder is not
// created here; it exists only once a test or the carry-over makes it.
class CarryOver : public ::testing::Test {
protected:
    ScratchDir roaming;
    fs::path current = roaming / "com.tiko.mer";
    CollectingLogger logger;

    // A failed ASSERT leaves only this helper, not the test that called it.
    void put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(writeFileAtomically(file, bytes).ok());
    }
    std::string read(const fs::path& file) { return readWholeFile(file).value(); }
    // Also checks the target of each record, so calling this is part of the test and not just a
    // conversion.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& r : logger.records) {
            EXPECT_EQ(r.target, "tiko_mer_lib::migration");
            out.push_back(r.message);
        }
        return out;
    }
};

// com.tikomr.app has avatars but no database, so it is passed over as a whole and its fox stays
// behind. com.tikomeer.app wins over com.tikodesk.app, though both have a database.
TEST_F(CarryOver, FirstLegacyFolderWithADatabaseWinsAndItsAvatarsComeAlong) {
    put(roaming / "com.tikomr.app" / "avatars" / "fox" / "idle.png", "no database here");
    put(roaming / "com.tikomeer.app" / "companion.db", "db-2");
    put(roaming / "com.tikomeer.app" / "companion.db-wal", "wal-2");
    put(roaming / "com.tikomeer.app" / "avatars" / "cat" / "poses" / "wave.png", "cat-wave");
    put(roaming / "com.tikodesk.app" / "companion.db", "db-3");
    // A file already at the destination gives way to the legacy one.
    put(current / "avatars" / "cat" / "poses" / "wave.png", "older cat");
    runLegacyCarryOver(current, logger);
    EXPECT_EQ(read(current / "companion.db"), "db-2");
    EXPECT_EQ(read(current / "companion.db-wal"), "wal-2");
    EXPECT_FALSE(fs::exists(current / "companion.db-shm"));
    EXPECT_EQ(read(current / "avatars" / "cat" / "poses" / "wave.png"), "cat-wave");
    EXPECT_FALSE(fs::exists(current / "avatars" / "fox"));
    EXPECT_TRUE(fs::exists(current / ".migrated"));
    EXPECT_FALSE(fs::exists(current / ".migration-pending"));
    ASSERT_EQ(logger.records.size(), 1u);
    EXPECT_EQ(logger.records[0].level, log::Level::Info);
    // The 2 are companion.db and its -wal; the avatar is copied but not counted.
    EXPECT_EQ(messages()[0],
              "[MIGRATE] Carried 2 file(s) over from " + (roaming / "com.tikomeer.app").string());
}

TEST_F(CarryOver, DatabaseWithoutCompanionsCountsOneFile) {
    put(roaming / "com.tikodesk.app" / "companion.db", "db");
    runLegacyCarryOver(current, logger);
    EXPECT_EQ(messages(), std::vector<std::string>{"[MIGRATE] Carried 1 file(s) over from " +
                                                   (roaming / "com.tikodesk.app").string()});
}

TEST_F(CarryOver, NothingToCarryOrAlreadyDoneOnlyLeavesTheMarker) {
    runLegacyCarryOver(current, logger);
    EXPECT_TRUE(fs::exists(current / ".migrated"));
    EXPECT_TRUE(logger.records.empty());
    // With the marker present nothing happens again, even when the database goes missing.
    put(roaming / "com.tikomr.app" / "companion.db", "db");
    runLegacyCarryOver(current, logger);
    EXPECT_FALSE(fs::exists(current / "companion.db"));
    EXPECT_TRUE(logger.records.empty());
}

// With no failed attempt before it, a database already in place is kept, and the marker is still
// written.
TEST_F(CarryOver, ExistingDatabaseIsLeftAlone) {
    put(roaming / "com.tikomr.app" / "companion.db", "legacy");
    put(current / "companion.db", "mine");
    runLegacyCarryOver(current, logger);
    EXPECT_EQ(read(current / "companion.db"), "mine");
    EXPECT_TRUE(fs::exists(current / ".migrated"));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "[MIGRATE] A database already exists; leaving the legacy one alone"});
}

TEST_F(CarryOver, MissingDataFolderIsAWarningWithoutMarker) {
    runLegacyCarryOver(std::nullopt, logger);
    ASSERT_EQ(logger.records.size(), 1u);
    EXPECT_EQ(logger.records[0].level, log::Level::Warn);
    EXPECT_EQ(messages()[0], "[MIGRATE] No app data directory; skipping legacy carry-over");
}

TEST_F(CarryOver, DataFolderThatCannotBeCreatedStopsWithoutMarker) {
    put(roaming / "com.tikomr.app" / "companion.db", "legacy");
    put(current, "a file where the folder should be");
    runLegacyCarryOver(current, logger);
    ASSERT_EQ(logger.records.size(), 1u);
    EXPECT_EQ(logger.records[0].level, log::Level::Error);
    // Matches only at the start, because the text after the colon is the system's own error.
    EXPECT_EQ(messages()[0].rfind("[MIGRATE] Could not create " + current.string() + ": ", 0), 0u);
}

// The database files belong together: a companion.db without its log could lack committed data.
// One failed copy therefore takes back the others, and the avatars are not copied either.
TEST_F(CarryOver, FailedCopyRemovesTheCopiesAndIsRetriedAfterThePagesMadeADatabase) {
    put(roaming / "com.tikomr.app" / "companion.db", "legacy-db");
    put(roaming / "com.tikomr.app" / "companion.db-wal", "legacy-wal");
    put(roaming / "com.tikomr.app" / "companion.db-shm", "legacy-shm");
    put(roaming / "com.tikomr.app" / "avatars" / "fox" / "a.png", "fox");
    FlakyFiles files;
    files.failingName = "companion.db-shm";
    runLegacyCarryOver(current, logger, files);
    for (const char* name : kDatabaseFiles) {
        EXPECT_FALSE(fs::exists(current / name)) << name;
    }
    EXPECT_FALSE(fs::exists(current / ".migrated"));
    EXPECT_FALSE(fs::exists(current / "avatars"));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "[MIGRATE] Could not copy companion.db-shm: Input/output error"});
    EXPECT_EQ(logger.records[0].level, log::Level::Error);

    // The pages start on a fresh database in the same run (with its own log files).
    {
        // The scope closes the database before the next run replaces its files.
        CollectingSink sink;
        db::SharedDatabase fresh(current, sink);
        ASSERT_TRUE(fresh.get().ok());
    }
    put(current / "companion.db-wal", "interim wal");

    // Next start: the copy works and replaces the interim database and its companions.
    logger.records.clear();
    files.failingName.clear();
    // A database exists now, as in ExistingDatabaseIsLeftAlone, yet it is replaced because the
    // earlier copy failed.
    runLegacyCarryOver(current, logger, files);
    EXPECT_EQ(read(current / "companion.db"), "legacy-db");
    EXPECT_EQ(read(current / "companion.db-wal"), "legacy-wal");
    EXPECT_EQ(read(current / "companion.db-shm"), "legacy-shm");
    EXPECT_EQ(read(current / "avatars" / "fox" / "a.png"), "fox");
    EXPECT_TRUE(fs::exists(current / ".migrated"));
    EXPECT_FALSE(fs::exists(current / ".migration-pending"));
    EXPECT_EQ(messages(), std::vector<std::string>{"[MIGRATE] Carried 3 file(s) over from " +
                                                   (roaming / "com.tikomr.app").string()});
}

// The legacy folder supplies only companion.db, so no copied -wal overwrites the one the interim
// database left. SQLite could then apply the interim pages to the legacy file and lose its rows or
// damage it. The retry has to remove the old log, not just copy over it.
TEST_F(CarryOver, RetriedCopyIsNotMixedWithTheInterimDatabasesLog) {
    // An earlier release's database without its "-wal" and "-shm" files.
    const fs::path legacy = roaming / "com.tikomeer.app";
    {
        CollectingSink sink;
        db::SharedDatabase old(legacy, sink);
        auto db = old.get().value();
        ASSERT_TRUE(db->execute("INSERT INTO settings (key, value) VALUES ($1, $2)",
                                {"settings", R"({"general":{"soundEnabled":false}})"})
                        .ok());
    }
    // The side files can go only after the scope above has closed the database: the last SQLite
    // connection to close normally writes the log back into the main file.
    fs::remove(legacy / "companion.db-wal");
    fs::remove(legacy / "companion.db-shm");
    FlakyFiles files;
    files.failingName = "companion.db";
    runLegacyCarryOver(current, logger, files);
    // Without this marker the retry would leave the interim database alone.
    ASSERT_TRUE(fs::exists(current / ".migration-pending"));
    // The pages run on an interim database whose log still holds pages when the process dies.
    std::string interimWal;
    {
        CollectingSink sink;
        db::SharedDatabase interim(current, sink);
        auto db = interim.get().value();
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(db->execute("INSERT INTO activity_history (at, kind, detail) "
                                    "VALUES ($1, $2, $3)",
                                    {i, "k", std::string(300, 'x')})
                            .ok());
        }
        // Read while the database is still open, since a clean close would normally remove the
        // log. It is put back below to look like a process that died.
        interimWal = read(current / "companion.db-wal");
    }
    put(current / "companion.db-wal", interimWal);
    files.failingName.clear();
    runLegacyCarryOver(current, logger, files);
    CollectingSink sink;
    db::SharedDatabase opened(current, sink);
    auto db = opened.get();
    ASSERT_TRUE(db.ok()) << db.error();
    // The test wrote this row only to the legacy database, so finding it shows whose data was
    // opened.
    auto rows = db.value()->select("SELECT value FROM settings WHERE key = $1", {"settings"});
    ASSERT_TRUE(rows.ok()) << rows.error();
    ASSERT_EQ(rows.value().size(), 1u);
    // The streamed sink.lines[0] is evaluated only when the check fails, so an empty list is not
    // indexed.
    EXPECT_TRUE(sink.lines.empty()) << sink.lines[0];
}

// Unlike a database file, an avatar that fails is only a warning. The run still counts as finished
// and writes .migrated, so later runs do not try that file again.
TEST_F(CarryOver, AvatarFileThatCannotBeCopiedIsLoggedAndTheRestGoesOn) {
    put(roaming / "com.tikomr.app" / "companion.db", "db");
    put(roaming / "com.tikomr.app" / "avatars" / "a" / "bad.png", "x");
    put(roaming / "com.tikomr.app" / "avatars" / "a" / "good.png", "y");
    FlakyFiles files;
    files.failingName = "bad.png";
    runLegacyCarryOver(current, logger, files);
    EXPECT_EQ(read(current / "avatars" / "a" / "good.png"), "y");
    EXPECT_TRUE(fs::exists(current / ".migrated"));
    ASSERT_EQ(logger.records.size(), 2u);
    EXPECT_EQ(logger.records[0].level, log::Level::Warn);
    EXPECT_EQ(messages()[0],
              "[MIGRATE] Could not copy " +
                  (roaming / "com.tikomr.app" / "avatars" / "a" / "bad.png").string() +
                  ": Input/output error");
}

} // namespace
} // namespace tiko::host::migration
