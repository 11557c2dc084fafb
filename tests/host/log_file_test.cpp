#include "support/manual_clock.h"
#include "base/atomic_file.h"
#include "host/logging/log_file.h"
#include "support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tiko;
using log::Level;

namespace {

class LogFileTest : public ::testing::Test {
protected:
    void writeBytes(std::size_t n, char c = 'x') {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(n, c);
    }
    std::string contents() const { return readWholeFile(path).value(); }

    tiko::test::ScratchDir dir;
    const fs::path path = dir / "logs" / "Tiko Mer.log";
    ManualClock clock{1772615702000}; // 2026-03-04 09:15:02 UTC
};

TEST(LogLineFormat, MatchesTheDocumentedShape) {
    EXPECT_EQ(log::formatLogLine(1772615702000, "tiko_mer_lib::tray", Level::Error,
                                 "[WINDOW] Could not open settings: boom"),
              "[2026-03-04][09:15:02][tiko_mer_lib::tray][ERROR] [WINDOW] Could not open "
              "settings: boom\n");
    // Midnight, a leap day and the millisecond part is dropped, not rounded.
    EXPECT_EQ(log::formatLogLine(1709251199999, "tiko_mer_lib", Level::Warn, "m"),
              "[2024-02-29][23:59:59][tiko_mer_lib][WARN] m\n");
    EXPECT_EQ(log::formatLogLine(0, "t", Level::Trace, ""), "[1970-01-01][00:00:00][t][TRACE] \n");
}

TEST_F(LogFileTest, CreatesTheFolderAndAppendsLines) {
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    logger.error("tiko_mer_lib::tray", "one");
    logger.warn("tiko_mer_lib", "two");
    EXPECT_EQ(contents(), "[2026-03-04][09:15:02][tiko_mer_lib::tray][ERROR] one\n"
                          "[2026-03-04][09:15:02][tiko_mer_lib][WARN] two\n");
}

TEST_F(LogFileTest, OnlyWarningsAndErrorsAreWritten) {
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    logger.info("tiko_mer_lib", "[APP] Tiko Mer 1.3.5 starting");
    logger.debug("tiko_mer_lib::tray", "[APP] Tray icon double-clicked");
    logger.log(Level::Trace, "tiko_mer_lib", "trace");
    logger.error("tiko_mer_lib", "[APP] Could not install the tray icon: no tray");
    EXPECT_EQ(contents(),
              "[2026-03-04][09:15:02][tiko_mer_lib][ERROR] [APP] Could not install the tray "
              "icon: no tray\n");
}

TEST_F(LogFileTest, DebugModeWritesInfoLinesWhileItIsOn) {
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    logger.info("tiko_mer_lib", "before");
    logger.setVerbose(true);
    logger.info("tiko_mer_lib", "during");
    logger.debug("tiko_mer_lib", "never debug");
    logger.setVerbose(false);
    logger.info("tiko_mer_lib", "after");
    EXPECT_EQ(contents(), "[2026-03-04][09:15:02][tiko_mer_lib][INFO] during\n");
}

TEST_F(LogFileTest, FileAtTheLimitIsReplacedAtStart) {
    writeBytes(40000);
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(LogFileTest, FileJustBelowTheLimitIsKeptUntilTheNextLineWouldPassIt) {
    writeBytes(39999);
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    EXPECT_EQ(fs::file_size(path), 39999u);
    logger.warn("tiko_mer_lib", "next");
    const std::string line = "[2026-03-04][09:15:02][tiko_mer_lib][WARN] next\n";
    EXPECT_EQ(contents(), line);
}

TEST_F(LogFileTest, LineThatExactlyReachesTheLimitIsAppended) {
    const std::string line = log::formatLogLine(clock.nowMs(), "tiko_mer_lib", Level::Warn, "m");
    writeBytes(40000 - line.size());
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    logger.warn("tiko_mer_lib", "m");
    EXPECT_EQ(fs::file_size(path), 40000u);
    logger.warn("tiko_mer_lib", "m");
    EXPECT_EQ(contents(), line);
}

TEST_F(LogFileTest, RecordLargerThanTheLimitStillGoesIntoAnEmptyFile) {
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    logger.warn("tiko_mer_lib", "small");
    logger.warn("tiko_mer_lib", std::string(50000, 'y'));
    const auto text = contents();
    EXPECT_GT(text.size(), 50000u);
    EXPECT_EQ(text.rfind("[2026-03-04][09:15:02][tiko_mer_lib][WARN] yyy", 0), 0u);
}

} // namespace
