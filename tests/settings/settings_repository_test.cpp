/*
 * Checks how settings and the last position survive in real database rows, including rows that
 * cannot be used. Raw text is planted with writeValue, which skips the repair, and then read back
 * through loadSettings or loadPosition. The tests keep two outcomes apart: unusable content still
 * gives a successful load with defaults or no position, while a failing database gives an error.
 * The sink records which of these cases leave a log line.
 */
#include "database/storage_test_support.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/settings/settings_repository.h"

#include <gtest/gtest.h>

namespace tiko::settings {
namespace {

using testing::CollectingSink;
using testing::ScratchDir;

// The members are built in the order they are declared and each needs earlier ones: the database
// needs the folder and the sink, the repository needs the open connection. Reordering them would
// use a member before it exists.
class SettingsRepositoryTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CollectingSink sink;
    db::SharedDatabase shared{dir.path(), sink};
    std::shared_ptr<db::Database> db = shared.get().value();
    SettingsRepository repo{db, sink};

    void store(const std::string& key, const std::string& text) {
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(repo.writeValue(key, text).ok());
    }
};

TEST_F(SettingsRepositoryTest, MissingRowGivesDefaultsQuietly) {
    auto s = repo.loadSettings();
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.value(), AppSettings{});
    EXPECT_TRUE(sink.lines.empty()); // the info line is below the threshold
}

TEST_F(SettingsRepositoryTest, InvalidJsonGivesDefaultsWithAnErrorLine) {
    store("settings", "{\"general\":");
    auto s = repo.loadSettings();
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.value(), AppSettings{});
    ASSERT_EQ(sink.lines.size(), 1u);
    // Finding the text at index 0 with rfind(text, 0) means the line starts with it; the parser's
    // own wording after the prefix is left open.
    EXPECT_EQ(sink.lines[0].rfind("[DB] Saved settings were not valid JSON; using defaults "
                                  "SyntaxError: ",
                                  0),
              0u)
        << sink.lines[0];
}

TEST_F(SettingsRepositoryTest, JsonThatIsNotAnObjectGivesDefaultsSilently) {
    // This is valid JSON of the wrong shape, so unlike a syntax error it leaves no line.
    store("settings", "[1,2]");
    EXPECT_EQ(repo.loadSettings().value(), AppSettings{});
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(SettingsRepositoryTest, SavingAfterLoadingDropsAnUnknownGroup) {
    store("settings", R"({"legacyStuff":{"a":1},"general":{"soundEnabled":false}})");
    auto loaded = repo.loadSettings();
    ASSERT_TRUE(repo.saveSettings(loaded.value()).ok());
    // The outer value is the outcome of the read, the inner one the optional row.
    const auto text = repo.readValue("settings").value().value();
    EXPECT_EQ(text.find("legacyStuff"), std::string::npos);
    // The text starts with the general group because the whole document is written anew in its
    // fixed order, not edited in place.
    EXPECT_EQ(text.rfind(R"({"general":{"startWithComputer":false,"launchMinimized":false,)"
                         R"("soundEnabled":false,)",
                         0),
              0u);
}

TEST_F(SettingsRepositoryTest, PositionRoundTripsAndMalformedOnesAreIgnored) {
    EXPECT_FALSE(repo.loadPosition().value());
    SavedPosition p;
    p.displayId = "\\\\.\\DISPLAY1";
    p.x = 100.6;
    p.y = 200.2;
    ASSERT_TRUE(repo.savePosition(p).ok());
    // Rounding happens on saving: 100.6 is stored as 101 and 200.2 as 200.
    EXPECT_EQ(repo.readValue("lastPosition").value().value(),
              R"({"displayId":"\\\\.\\DISPLAY1","x":101,"y":200})");
    auto back = repo.loadPosition().value();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 101);

    store("lastPosition", "not json");
    EXPECT_FALSE(repo.loadPosition().value());
    EXPECT_TRUE(sink.lines.empty()); // unparsable text is ignored silently

    // This row parses but has no usable x, and that is the case which does get logged.
    store("lastPosition", R"({"displayId":"d","x":null,"y":1})");
    EXPECT_FALSE(repo.loadPosition().value());
    EXPECT_TRUE(sink.contains("[DB] Saved position was malformed; ignoring it"));
}

// Rows an older build, a crash or a hand edit can leave behind. Each loads as the defaults or
// as no position; none may end the program at start-up.
TEST_F(SettingsRepositoryTest, RowsThatCannotBeParsedSafelyAreTreatedAsUnparsable) {
    // An array nested 100,000 levels deep; code that recurses once per level could exhaust the
    // stack while parsing or freeing it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // 1e400 and -1e999 are correct JSON syntax but lie beyond the range of a double, which ends
    // near 1.8e308.
    const std::string settingsRows[] = {
        R"({"general":{"soundEnabled":false},"character":{"scale":1e400}})",
        R"({"ai":{"maxTokens":-1e999}})",
        R"({"general":{"soundEnabled":false},"legacy":)" + deep + "}",
    };
    for (const auto& row : settingsRows) {
        // Cleared for each row so that the count of exactly one line below belongs to this row.
        sink.lines.clear();
        store("settings", row);
        const auto s = repo.loadSettings();
        ASSERT_TRUE(s.ok());
        // The readable soundEnabled false in the same row is not rescued; the row is rejected as a
        // whole.
        EXPECT_EQ(s.value(), AppSettings{}) << row.substr(0, 80);
        ASSERT_EQ(sink.lines.size(), 1u) << row.substr(0, 80);
        EXPECT_EQ(sink.lines[0].rfind("[DB] Saved settings were not valid JSON; using defaults "
                                      "SyntaxError: ",
                                      0),
                  0u)
            << sink.lines[0];
    }
    const std::string positionRows[] = {
        R"({"displayId":"d","x":1e400,"y":1})",
        R"({"displayId":"d","x":1,"y":2,"note":)" + deep + "}",
    };
    for (const auto& row : positionRows) {
        store("lastPosition", row);
        EXPECT_FALSE(repo.loadPosition().value()) << row.substr(0, 80);
    }
}

TEST_F(SettingsRepositoryTest, ClearAllForgetsTheSettingsAndThePosition) {
    AppSettings s;
    s.ai.enabled = true;
    ASSERT_TRUE(repo.saveSettings(s).ok());
    ASSERT_TRUE(repo.savePosition(SavedPosition{"d", 1, 2, Json::object()}).ok());
    ASSERT_TRUE(repo.clearAll().ok());
    // A fresh start (another connection) finds the defaults and no position.
    db::SharedDatabase again(dir.path(), sink);
    SettingsRepository second(again.get().value(), sink);
    EXPECT_EQ(second.loadSettings().value(), AppSettings{});
    EXPECT_FALSE(second.loadPosition().value());
}

TEST_F(SettingsRepositoryTest, FailingDatabaseFailsTheLoad) {
    // Without the table the query itself fails. That must not look like a missing row, which would
    // give defaults with an ok status.
    ASSERT_TRUE(db->executeScript("DROP TABLE settings").ok());
    EXPECT_FALSE(repo.loadSettings().ok());
    EXPECT_FALSE(repo.saveSettings(AppSettings{}).ok());
}

} // namespace
} // namespace tiko::settings
