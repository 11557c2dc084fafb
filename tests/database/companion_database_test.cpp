/*
 * Checks how the companion's database file is opened, replaced when it cannot be read, and shared
 * between callers. The first tests put foreign or damaged bytes on disk and expect
 * openCompanionDatabase to keep that file under another name, log the event and return a working
 * new database. The later ones use SharedDatabase, which opens on the first successful get() and
 * then hands out the same handle. Threads call it through one object, and then through two objects
 * on the same file, where just SQLite's locking keeps them in step.
 */
#include "base/atomic_file.h"
#include "database/storage_test_support.h"
#include "ui/shared/database/companion_database.h"

#include <fstream>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace tiko::db {
namespace {

namespace fs = std::filesystem;
using testing::CollectingSink;
using testing::ScratchDir;

// Finds the files moved aside by their name prefix; rfind with position 0 matches at the start
// only. Directory order is unspecified, so the list is sorted to give a stable result.
std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("companion.db.unreadable-", 0) == 0) {
            out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CompanionDatabase, ForeignFileIsMovedAsideAndAFreshDatabaseStarts) {
    ScratchDir dir;
    const std::string notes = "these are my notes, not a database\n" + std::string(5000, 'n');
    ASSERT_TRUE(writeFileAtomically(dir / "companion.db", notes).ok());
    CollectingSink sink;
    ui::PageLogger log("DB", sink);
    auto db = openCompanionDatabase(dir.path(), log);
    ASSERT_TRUE(db.ok()) << db.error();
    auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readWholeFile(aside[0]).value(), notes); // the user's bytes, untouched
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.levels[0], ui::PageLogLevel::Error);
    EXPECT_NE(sink.lines[0].find("[DB] The local database could not be read; moved it aside and "
                                 "started a fresh one Error: file is not a database"),
              std::string::npos)
        << sink.lines[0];
    // Each applied migration leaves one row, so 4 shows that the replacement was fully migrated. A
    // new migration changes this count, here and in the two-page test.
    auto rows = db.value()->select("SELECT count(*) AS n FROM schema_migrations");
    EXPECT_EQ(rows.value().at(0)["n"], 4);
}

TEST(CompanionDatabase, DamagedPagesAreFoundAtOpenAndTheFileKeptWithItsLog) {
    ScratchDir dir;
    CollectingSink sink;
    ui::PageLogger log("DB", sink);
    {
        // The connection is confined to this block so that it is closed before the file is
        // overwritten below.
        auto db = openCompanionDatabase(dir.path(), log);
        ASSERT_TRUE(db.ok());
        // 300 rows of 200 characters come to at least 60,000 bytes, more than 14 pages of 4096, so
        // the overwritten range lies well inside the file.
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(db.value()
                            ->execute("INSERT INTO activity_history (at, kind, detail) "
                                      "VALUES ($1, $2, $3)",
                                      {i, "walk", std::string(200, 'd')})
                            .ok());
        }
        // Moves the rows out of the write-ahead log into the main file. Otherwise they might still
        // sit in the log, and the bytes changed below would not be the ones that count.
        ASSERT_TRUE(db.value()->executeScript("PRAGMA wal_checkpoint(TRUNCATE)").ok());
    }
    // Scribble over the middle of the file (page 3 onwards) but keep a valid header.
    {
        // Opening for reading and writing keeps the existing content; with out alone the file
        // would be cut to nothing.
        std::fstream f((dir / "companion.db").string(),
                       std::ios::in | std::ios::out | std::ios::binary);
        // Page 3 starts at byte 8192. Writing 16,384 bytes from 8202 ruins pages 3 to 6 and
        // reaches 10 bytes into page 7, while pages 1 and 2 stay whole.
        f.seekp(4096 * 2 + 10);
        const std::string junk(4096 * 4, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // The header is still valid, so the damage shows only if the open looks at the pages
    // themselves.
    auto db = openCompanionDatabase(dir.path(), log);
    ASSERT_TRUE(db.ok()) << db.error();
    EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
    EXPECT_TRUE(sink.contains("moved it aside"));
    auto rows = db.value()->select("SELECT count(*) AS n FROM activity_history");
    // The 300 rows went aside with the old file; the new one has the table but no rows.
    EXPECT_EQ(rows.value().at(0)["n"], 0);
}

TEST(CompanionDatabase, SharedHandleOpensOnceAndForgetsAFailure) {
    ScratchDir dir;
    CollectingSink sink;
    // The data folder cannot be created while a plain file sits in its place.
    const auto dataDir = dir / "data";
    ASSERT_TRUE(writeFileAtomically(dataDir, "x").ok());
    SharedDatabase shared(dataDir, sink);
    auto failed = shared.get();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().rfind("Couldn't create app config dir", 0), 0u) << failed.error();

    // Once the obstacle is gone the same object must succeed, so a failed open may not be
    // remembered the way a good one is.
    fs::remove(dataDir);
    auto first = shared.get();
    ASSERT_TRUE(first.ok()) << first.error();
    auto second = shared.get();
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(first.value().get(), second.value().get());
    EXPECT_TRUE(sink.lines.empty()); // "Local database ready" is below the threshold
}

TEST(CompanionDatabase, ConcurrentCallersShareOneOpen) {
    ScratchDir dir;
    CollectingSink sink;
    SharedDatabase shared(dir.path(), sink);
    // Sized before the threads start, so each writes its own element and the vector never
    // reallocates under them. The index is captured by value because the loop changes it.
    std::vector<std::shared_ptr<Database>> got(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i) {
        threads.emplace_back([&, i] { got[i] = shared.get().value(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& g : got) {
        EXPECT_EQ(g.get(), got[0].get());
    }
}

// Two pages opening a new file at the same moment: both switch it to write-ahead logging and
// one of them must wait for the other rather than fail with "database is locked". Several
// rounds, since the two threads only sometimes meet in the switch.
TEST(CompanionDatabase, TwoPagesOpeningAtOnceMigrateOnce) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ScratchDir dir;
        CollectingSink sinkA, sinkB;
        // Two separate objects, so neither can reuse the other's handle and both really open the
        // file.
        SharedDatabase pageA(dir.path(), sinkA), pageB(dir.path(), sinkB);
        // Placeholders that the threads overwrite; they are read only after both joins.
        Result<std::shared_ptr<Database>> a = Result<std::shared_ptr<Database>>::failure("unset");
        Result<std::shared_ptr<Database>> b = a;
        // Holds each thread until the other has arrived, so that the two opens start as close
        // together as possible.
        std::latch start(2);
        std::thread ta([&] {
            start.arrive_and_wait();
            a = pageA.get();
        });
        std::thread tb([&] {
            start.arrive_and_wait();
            b = pageB.get();
        });
        ta.join();
        tb.join();
        ASSERT_TRUE(a.ok()) << a.error();
        ASSERT_TRUE(b.ok()) << b.error();
        EXPECT_NE(a.value().get(), b.value().get());
        auto rows = a.value()->select("SELECT count(*) AS n FROM schema_migrations");
        // 4 and not 8: the page that came second found the migrations done and did not record them
        // again.
        EXPECT_EQ(rows.value().at(0)["n"], 4);
    }
}

} // namespace
} // namespace tiko::db
