/*
 * Checks how the stored setting text becomes a display mode, and how that mode picks the display
 * to pin the companion to. pinnedDisplay takes the mode, the chosen id and the current list; it
 * returns null when nothing is to be pinned or the list is empty.
 */
#include "monitor_fixtures.h"
#include "ui/companion/monitors/display_mode.h"

#include <gtest/gtest.h>
#include <optional>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

TEST(DisplayMode, ParsesTheStoredTextAndFallsBackToPrimary) {
    struct Row {
        const char* text;
        DisplayMode mode;
    };
    // The match is case-sensitive: "Roam" falls back to Primary just as the empty text does.
    const Row rows[] = {{"follow-me", DisplayMode::FollowMe}, {"roam", DisplayMode::Roam},
                        {"primary", DisplayMode::Primary},    {"specific", DisplayMode::Specific},
                        {"", DisplayMode::Primary},           {"Roam", DisplayMode::Primary}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseDisplayMode(row.text), row.mode);
    }
}

TEST(DisplayMode, PinsPrimaryOrTheChosenDisplayAndNothingWhileFollowingOrRoaming) {
    // The primary display is not the first in the list.
    const std::vector<DisplayInfo> displays = {display("Left", {-1920, 0, 1920, 1080}),
                                               display("Main", {0, 0, 1920, 1080}, 0, true),
                                               display("Side", {1920, 0, 1920, 1080})};
    struct Row {
        const char* name;
        DisplayMode mode;
        std::optional<std::string> specificId;
        const char* pinned; // null: none
    };
    // Side is also given in the first three rows, to show that a leftover choice counts only in
    // Specific mode. An id missing from the list gives the primary display, found by its flag and
    // not by its place.
    const Row rows[] = {
        {"follow-me", DisplayMode::FollowMe, "Side", nullptr},
        {"roam", DisplayMode::Roam, "Side", nullptr},
        {"primary", DisplayMode::Primary, "Side", "Main"},
        {"specific", DisplayMode::Specific, "Side", "Side"},
        {"specific display unplugged", DisplayMode::Specific, "Gone", "Main"},
        {"specific without a choice", DisplayMode::Specific, std::nullopt, "Main"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DisplayInfo* pinned = pinnedDisplay(row.mode, row.specificId, displays);
        // An expected null ends the row here, since the check below reads the display's id.
        if (!row.pinned) {
            EXPECT_EQ(pinned, nullptr);
            continue;
        }
        ASSERT_NE(pinned, nullptr);
        EXPECT_EQ(pinned->id, row.pinned);
    }
}

// No entry carries the primary flag, so list order decides.
TEST(DisplayMode, WithoutAPrimaryFlagTheFirstDisplayIsPrimary) {
    const std::vector<DisplayInfo> displays = {display("A", {0, 0, 1920, 1080}),
                                               display("B", {1920, 0, 1920, 1080})};
    EXPECT_EQ(pinnedDisplay(DisplayMode::Primary, std::nullopt, displays)->id, "A");
    EXPECT_EQ(pinnedDisplay(DisplayMode::Primary, std::nullopt, {}), nullptr);
}

} // namespace
