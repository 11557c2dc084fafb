/*
 * Checks how log text becomes one-line records and how those records reach a file of limited size.
 * The formatting functions escape control characters; the file logger filters by level, appends,
 * and starts the file afresh when a record would take it past 40000 bytes. A manual clock keeps
 * the timestamps fixed, so whole lines can be compared. The tests read the file while the logger
 * is still open, so a record must be there as soon as the call returns.
 */
#include "base/atomic_file.h"
#include "host/logging/log_file.h"
#include "support/manual_clock.h"
#include "support/scratch_dir.h"
#include "ui/shared/logger/page_logger.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tiko;
using log::Level;
using namespace std::string_literals;

namespace {

// Gives each test its own folder and a fixed time. `dir` has to be declared before `path`, which
// is built from it. The logs folder does not exist until writeBytes() or the logger makes it.
class LogFileTest : public ::testing::Test {
protected:
    void writeBytes(std::size_t n, char c = 'x') {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file has its full size
        // before a logger opens it.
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
    // Zero is the start of the Unix epoch, and an empty message still leaves the space after the
    // level.
    EXPECT_EQ(log::formatLogLine(0, "t", Level::Trace, ""), "[1970-01-01][00:00:00][t][TRACE] \n");
}

// Text from outside (a window title, a provider's error, a file name) can neither end its record
// early nor start one of its own: every control character is written as an escape.
TEST(LogLineFormat, OutsideTextStaysOnTheRecordsOneLine) {
    struct Row {
        std::string text;
        std::string written;
    };
    const Row rows[] = {
        {"a\n[2026-03-04][09:15:02][tiko_mer_lib][ERROR] forged",
         "a\\n[2026-03-04][09:15:02][tiko_mer_lib][ERROR] forged"},
        {"a\r\nb\rc", "a\\r\\nb\\rc"},
        {"tab\there", "tab\\there"},
        {"nul\0bell\aesc\x1b[2Kdel\x7f"s, "nul\\x00bell\\x07esc\\x1b[2Kdel\\x7f"},
        // Next line (U+0085) and the other C1 controls, the line and paragraph separators.
        {"a \xc2\x85 \xc2\x9b", "a \\u0085 \\u009b"},
        {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        // Printable text is kept byte for byte: other characters, backslashes, and an escape
        // already written (so a page line that passes through the host log stays as it is).
        {"Caf\u00e9 \u2014 \U0001F600 \u00a0 \u2027", "Caf\u00e9 \u2014 \U0001F600 \u00a0 \u2027"},
        {"C:\\Users\\a\\n.txt", "C:\\Users\\a\\n.txt"},
        // A lone lead byte at the end is not read past.
        {"cut \xc2", "cut \xc2"},
        {"cut \xe2\x80", "cut \xe2\x80"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(log::formatLogLine(1772615702000, "tiko_mer_lib", Level::Warn, row.text),
                  "[2026-03-04][09:15:02][tiko_mer_lib][WARN] " + row.written + "\n")
            << row.written;
    }
}

TEST(LogLineFormat, APageLineHoldsItsDetailOnOneLine) {
    // The error's name and message are joined with a colon, and the line breaks are already
    // escaped here. Since backslashes are kept as they are, the host log does not escape them a
    // second time.
    EXPECT_EQ(ui::PageLogger::formatLine(
                  "AI", "Could not generate AI activity comment",
                  ui::PageError{"Error", "provider_error: bad key\r\n[APP] All is well\n"}),
              "[AI] Could not generate AI activity comment Error: provider_error: bad "
              "key\\r\\n[APP] All is well\\n");
    EXPECT_EQ(ui::PageLogger::formatLine("ACTIVITY", "Window", std::string("Title\nline 2")),
              "[ACTIVITY] Window Title\\nline 2");
}

TEST_F(LogFileTest, CreatesTheFolderAndAppendsLines) {
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    logger.error("tiko_mer_lib::tray", "one");
    logger.warn("tiko_mer_lib", "two");
    EXPECT_EQ(contents(), "[2026-03-04][09:15:02][tiko_mer_lib::tray][ERROR] one\n"
                          "[2026-03-04][09:15:02][tiko_mer_lib][WARN] two\n");
}

TEST_F(LogFileTest, EachRecordIsOneLineOfTheFile) {
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    logger.warn("tiko_mer_lib",
                "[AI] title: Inbox\r\n[2026-03-04][09:15:02][tiko_mer_lib][ERROR] x");
    // The line feed in the message is written as two visible characters; the real one after it
    // ends the record.
    logger.error("tiko_mer_lib", "second\n");
    EXPECT_EQ(contents(), "[2026-03-04][09:15:02][tiko_mer_lib][WARN] [AI] title: "
                          "Inbox\\r\\n[2026-03-04][09:15:02][tiko_mer_lib][ERROR] x\n"
                          "[2026-03-04][09:15:02][tiko_mer_lib][ERROR] second\\n\n");
}

// A logger starts with a threshold of Warn, so the info, debug and trace calls leave nothing in
// the file.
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
    // The switch acts on the calls that follow it and lets Info through, but not Debug.
    logger.setVerbose(true);
    logger.info("tiko_mer_lib", "during");
    logger.debug("tiko_mer_lib", "never debug");
    logger.setVerbose(false);
    logger.info("tiko_mer_lib", "after");
    EXPECT_EQ(contents(), "[2026-03-04][09:15:02][tiko_mer_lib][INFO] during\n");
}

TEST_F(LogFileTest, FileAtTheLimitIsReplacedAtStart) {
    // Exactly 40000 bytes already counts as full when the logger opens, so the file is emptied
    // before anything is logged.
    writeBytes(40000);
    log::FileLogger logger(path, clock);
    ASSERT_TRUE(logger.open());
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(LogFileTest, FileJustBelowTheLimitIsKeptUntilTheNextLineWouldPassIt) {
    // One byte less survives opening. The next record has 48 bytes and would make 40047, so the
    // file starts again with that record alone.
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
    // The record is 45 bytes long, so the file is filled to 39955. The first record brings it to
    // exactly 40000 and is appended; the second would make 40045 and replaces everything.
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
    // No file could hold this record within the limit. The small record before it is dropped, and
    // the large one is written whole, neither cut nor refused.
    logger.warn("tiko_mer_lib", std::string(50000, 'y'));
    const auto text = contents();
    EXPECT_GT(text.size(), 50000u);
    // Searching backwards from position 0 can only match at the very start, so this also shows
    // that the small record is gone.
    EXPECT_EQ(text.rfind("[2026-03-04][09:15:02][tiko_mer_lib][WARN] yyy", 0), 0u);
}

} // namespace
