/*
 * Checks the plain functions that turn avatars, poses, schedules and warning times into the
 * choices and texts the cards show. They take their input as arguments and need no database, clock
 * or page, so most tests are tables of inputs and expected results.
 */
#include "ui/settings/schedules/avatar_choices.h"
#include "ui/settings/schedules/pose_choices.h"
#include "ui/settings/schedules/status_texts.h"
#include "ui/settings/schedules/warning_choices.h"

#include <gtest/gtest.h>

namespace tiko::ui::schedule_editors {
namespace {

// The first entry matters: it is the fallback when an avatar id is not in the list. Its idle and
// walk slots must not appear as choices, and its other slots are already in the base list, so it
// adds nothing to kBase.
const std::vector<AvatarListEntry> kAvatars = {
    {"tobble", "Tobble", "bundled", std::nullopt, {"idle", "walk", "wave", "drink", "sleep"}},
    // Slots out of catalogue order, with a standard one and one of the avatar's own.
    {"user:fox", "Fox", "user", std::nullopt, {"idle", "wink", "moonwalk", "sit", "happy"}},
};

// Offered whichever avatar delivers, even when that avatar has no slot of that name. The empty id
// is the default pose.
const std::vector<ChoiceEntry> kBase = {
    {"", "Default"},    {"wave", "Wave"},   {"happy", "Happy"}, {"surprised", "Surprised"},
    {"drink", "Drink"}, {"sleep", "Sleep"}, {"jump", "Jump"},
};

// Extras come after the base list, and the comparison covers order as well as content.
std::vector<ChoiceEntry> basePlus(std::vector<ChoiceEntry> extra) {
    std::vector<ChoiceEntry> all = kBase;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

TEST(PoseChoices, FollowTheDeliveringAvatarAndKeepTheCurrentPose) {
    struct Row {
        const char* what;
        std::optional<std::string> cardAvatar;
        std::string onScreen;
        std::string pose;
        std::vector<ChoiceEntry> expected;
    };
    const std::vector<AvatarListEntry> none;
    // Fox lists wink and moonwalk before sit, yet sit comes first, because catalogue poses keep
    // the catalogue's order. moonwalk is not in the catalogue, so it comes last and is labelled
    // with its bare id. idle is left out, and happy is already in the base list.
    const std::vector<ChoiceEntry> foxExtras = {
        {"sit", "Sit (Custom)"}, {"wink", "Wink (Custom)"}, {"moonwalk", "moonwalk (Custom)"}};
    // The card's avatar decides, then the one on screen, then the first listed. The current pose
    // is added when that avatar does not offer it, so the selection does not vanish from the list.
    const Row rows[] = {
        {"on-screen avatar without extra slots", std::nullopt, "tobble", "wave", kBase},
        {"card's avatar: catalogue poses in catalogue order, then its own", "user:fox", "tobble",
         "", basePlus(foxExtras)},
        {"on-screen avatar when the card names none", std::nullopt, "user:fox", "happy",
         basePlus(foxExtras)},
        {"an empty avatar id counts as none", std::string(), "user:fox", "", basePlus(foxExtras)},
        {"an avatar no longer installed: the first of the list", "user:gone", "user:gone", "",
         kBase},
        {"current catalogue pose not offered", std::nullopt, "tobble", "yawn",
         basePlus({{"yawn", "Yawn (Custom)"}})},
        {"current pose unknown to the catalogue", std::nullopt, "tobble", "dance",
         basePlus({{"dance", "dance (Custom)"}})},
        {"current pose offered by the avatar is not repeated", "user:fox", "tobble", "wink",
         basePlus(foxExtras)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(poseChoices(kAvatars, row.cardAvatar, row.onScreen, row.pose), row.expected)
            << row.what;
    }
    // With no avatar to ask, the base list and the current pose remain. The label comes from the
    // catalogue and need not resemble the id: peek reads "Edge Peek".
    EXPECT_EQ(poseChoices(none, std::nullopt, "tobble", "peek"),
              basePlus({{"peek", "Edge Peek (Custom)"}}))
        << "no avatars listed";
}

TEST(AvatarChoices, WhoeverIsOnScreenThenEveryAvatarByName) {
    EXPECT_EQ(avatarChoices(kAvatars),
              (std::vector<ChoiceEntry>{
                  {"", "Whoever is on screen"}, {"tobble", "Tobble"}, {"user:fox", "Fox"}}));
    // The first choice is there even with no avatars, so an empty selection still has an entry to
    // match.
    EXPECT_EQ(avatarChoices({}), (std::vector<ChoiceEntry>{{"", "Whoever is on screen"}}));
}

TEST(StatusTexts, ReminderAlarmAndPlaceholder) {
    schedules::Reminder r;
    struct ReminderRow {
        bool enabled;
        double interval;
        const char* expected;
    };
    // Whole intervals appear without decimals and fractions keep theirs. 1440 stays in minutes
    // rather than turning into a day, and a reminder that is off reads "Paused" whatever its
    // interval.
    for (const ReminderRow& row :
         {ReminderRow{true, 45, "Every 45 minutes"}, ReminderRow{true, 0.5, "Every 0.5 minutes"},
          ReminderRow{true, 1440, "Every 1440 minutes"}, ReminderRow{false, 45, "Paused"}}) {
        r.enabled = row.enabled;
        r.intervalMinutes = row.interval;
        EXPECT_EQ(reminderStatus(r), row.expected);
    }
    schedules::Alarm a;
    struct AlarmRow {
        bool enabled;
        bool daily;
        int at;
        const char* expected;
    };
    // Minutes count from midnight: 425 is 7 * 60 + 5, or 07:05, and 0 is a valid time, not a
    // missing one. Being off hides both the time and the repetition.
    for (const AlarmRow& row :
         {AlarmRow{true, true, 425, "07:05 \xC2\xB7 daily"},
          AlarmRow{true, false, 0, "00:00 \xC2\xB7 once"}, AlarmRow{false, true, 425, "Off"}}) {
        a.enabled = row.enabled;
        a.repeatDaily = row.daily;
        a.atMinutes = row.at;
        EXPECT_EQ(alarmStatus(a), row.expected);
    }
    // The name is trimmed first, so one made only of spaces counts as empty and falls back to
    // "Alarm".
    EXPECT_EQ(alarmMessagePlaceholder("  Standup "), "Standup \xE2\x80\x94 it's time.");
    EXPECT_EQ(alarmMessagePlaceholder("   "), "Alarm \xE2\x80\x94 it's time.");
}

// The number is what gets stored as the lead time, with 0 for no warning.
TEST(WarningChoices, NotAtAllThenMinutesBefore) {
    EXPECT_EQ(warningChoices(), (std::vector<WarningChoice>{{0, "Not at all"},
                                                            {2, "2 minutes before"},
                                                            {5, "5 minutes before"},
                                                            {10, "10 minutes before"},
                                                            {15, "15 minutes before"},
                                                            {30, "30 minutes before"}}));
}

} // namespace
} // namespace tiko::ui::schedule_editors
