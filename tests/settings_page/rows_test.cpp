/*
 * Checks the settings page's row building without drawing it: sectionBlocks turns a section, an
 * AppSettings value and the page's facts into blocks of rows, and the tests look up a row by key
 * to inspect it. The facts are given in the order displays, avatars, and whether a reset is being
 * confirmed. Two further tests cover the way a control's value travels, through snapToStep and
 * formatValue for sliders and through patchFor for the JSON change. Nothing is stored, so a test
 * is just values in and values out.
 */
#include "ui/settings/page/settings_rows.h"

#include <gtest/gtest.h>

namespace tiko::ui::settings_page {
namespace {

using settings::AppSettings;
using settings::Json;

// The result is a reference into the blocks passed in. When those are a temporary, use it within
// the same expression or copy the row, because the temporary dies at the end of the statement.
const Row& rowOf(const std::vector<Block>& blocks, const std::string& key) {
    for (const Block& block : blocks) {
        for (const Row& row : block.rows) {
            if (row.key == key) {
                return row;
            }
        }
    }
    // A missing key throws, so the running test fails with the key's name instead of going on with
    // a made-up row.
    throw std::runtime_error("no row " + key);
}

TEST(SettingsRows, RowsThatDoNotApplyAreHiddenAndHintsFollowTheValues) {
    struct Case {
        std::string roamMode;
        bool stepOut;
        bool stepOutShown, visitShown, awayShown, quickBreakShown;
        std::string awayHint;
    };
    const std::string between = "How long to stay hidden between visits";
    const std::string manual = "Duration used when you send it off-screen manually";
    // The visits row needs both stepping out to be on and a mode that offers it: "always" shows it
    // only with stepOut true, "reminders-only" not at all. The away hint depends on stepOut alone,
    // and is checked even where its row is hidden.
    for (const Case& c : std::vector<Case>{
             {"always", false, true, false, true, true, manual},
             {"always", true, true, true, true, true, between},
             {"never", true, true, true, true, true, between},
             {"reminders-only", true, false, false, false, false, between},
             {"reminders-only", false, false, false, false, false, manual},
         }) {
        AppSettings s;
        s.behavior.roamMode = c.roamMode;
        s.behavior.stepOutEnabled = c.stepOut;
        // A value chosen to turn up in the quick break hint, which must read "25 min".
        s.behavior.awayMinutes = 25;
        const auto blocks = sectionBlocks(SectionId::Behavior, s, {});
        SCOPED_TRACE(c.roamMode + (c.stepOut ? " stepping out" : ""));
        EXPECT_EQ(rowOf(blocks, "behavior.stepOutEnabled").visible, c.stepOutShown);
        EXPECT_EQ(rowOf(blocks, "behavior.visitMinutes").visible, c.visitShown);
        EXPECT_EQ(rowOf(blocks, "behavior.awayMinutes").visible, c.awayShown);
        EXPECT_EQ(rowOf(blocks, "behavior.awayMinutes").hint, c.awayHint);
        EXPECT_EQ(rowOf(blocks, "behavior.quickBreak").visible, c.quickBreakShown);
        EXPECT_EQ(rowOf(blocks, "behavior.quickBreak").hint,
                  "Send Tiko Mer off-screen for 25 min (or bring it back)");
    }
    AppSettings never;
    never.behavior.roamMode = "never";
    EXPECT_EQ(rowOf(sectionBlocks(SectionId::Behavior, never, {}), "behavior.roamMode").hint,
              "Never moves by itself. You can still drag it anywhere.");
}

TEST(SettingsRows, InvitingAPartnerNeedsDuoASkitAndAnOfferedPartner) {
    const std::vector<AvatarChoice> two{{"tobble", "Tobble"}, {"user:fox", "Fox"}};
    const std::vector<AvatarChoice> one{{"tobble", "Tobble"}};
    struct Case {
        const char* name;
        bool enabled;
        bool anySkit;
        std::optional<std::string> partner;
        std::vector<AvatarChoice> avatars;
        bool canInvite;
    };
    // The first case meets every condition and each later one breaks a single condition, so a
    // failure points at the rule that was lost.
    for (const Case& c : std::vector<Case>{
             {"all set", true, true, "user:fox", two, true},
             {"duo off", false, true, "user:fox", two, false},
             {"no skit", true, false, "user:fox", two, false},
             {"no partner", true, true, std::nullopt, two, false},
             {"the partner is the companion itself", true, true, "tobble", two, false},
             {"partner no longer installed", true, true, "user:fox", one, false},
         }) {
        SCOPED_TRACE(c.name);
        AppSettings s;
        s.duo.enabled = c.enabled;
        // The three skits are switched together, so "no skit" means all of them are off.
        s.duo.allowChat = s.duo.allowTeasing = s.duo.allowFlyTogether = c.anySkit;
        s.duo.partnerCharacterId = c.partner;
        const auto blocks = sectionBlocks(SectionId::Behavior, s, {{}, c.avatars, false});
        // The row itself is expected in every case, and only its first button changes. The at(0)
        // throws if the row has no button.
        EXPECT_EQ(rowOf(blocks, "duo.testVisit").buttons.at(0).enabled, c.canInvite);
    }
    AppSettings alone;
    // Row is copied here, since the blocks it comes from are gone after this statement. The only
    // avatar offered is "tobble", which is the default companion and so cannot be its own partner.
    const Row partner = rowOf(sectionBlocks(SectionId::Behavior, alone, {{}, one, false}),
                              "duo.partnerCharacterId");
    // With nobody left to choose, the list still holds the entry with the empty id, the same value
    // that patchFor turns into null.
    EXPECT_EQ(partner.choices, (std::vector<ChoiceEntry>{{"", "Select a partner"}}));
    EXPECT_EQ(partner.hint, "Install or import another avatar to use Duo Mode");
}

TEST(SettingsRows, TheDisplayChoiceListsScreensAndShowsTheChosenOneOrTheFirst) {
    const std::vector<DisplayChoice> screens{{"HDMI-1", "HDMI-1", false}, {"eDP-1", "eDP-1", true}};
    AppSettings s;
    // The default display mode is not "specific", so the row for picking a screen is hidden even
    // though two screens are known.
    EXPECT_FALSE(rowOf(sectionBlocks(SectionId::Display, s, {screens, {}, false}),
                       "display.specificDisplayId")
                     .visible);
    s.display.mode = "specific";
    s.display.specificDisplayId = "eDP-1";
    Row row = rowOf(sectionBlocks(SectionId::Display, s, {screens, {}, false}),
                    "display.specificDisplayId");
    EXPECT_TRUE(row.visible);
    EXPECT_EQ(row.choices,
              (std::vector<ChoiceEntry>{{"HDMI-1", "HDMI-1"}, {"eDP-1", "eDP-1 (primary)"}}));
    EXPECT_EQ(row.choice, "eDP-1");
    // An id that matches no connected screen falls back to the first in the list, HDMI-1, and not
    // to the primary one, eDP-1.
    s.display.specificDisplayId = "gone";
    row = rowOf(sectionBlocks(SectionId::Display, s, {screens, {}, false}),
                "display.specificDisplayId");
    EXPECT_EQ(row.choice, "HDMI-1");
}

TEST(SettingsRows, ResetAsksForConfirmationFirst) {
    AppSettings s;
    // Taking buttons with auto copies the vector, so it outlives the temporary blocks.
    const auto asking = rowOf(sectionBlocks(SectionId::Advanced, s, {}), "advanced.reset").buttons;
    // The sizes are asserted, not just expected, because the lines after them index into the
    // vector.
    ASSERT_EQ(asking.size(), 1u);
    EXPECT_EQ(asking[0].text, "Reset…");
    EXPECT_EQ(asking[0].action, RowAction::BeginReset);
    // The settings are the same as before. Only the confirming flag in the facts swaps the single
    // button for the pair.
    const auto confirming =
        rowOf(sectionBlocks(SectionId::Advanced, s, {{}, {}, true}), "advanced.reset").buttons;
    ASSERT_EQ(confirming.size(), 2u);
    EXPECT_EQ(confirming[0].text, "Reset everything");
    EXPECT_EQ(confirming[0].tone, ButtonTone::Danger);
    EXPECT_EQ(confirming[1].action, RowAction::CancelReset);
}

TEST(SettingsRows, SliderValuesSnapToTheirGridAndReadAsTheRowShowsThem) {
    // The numbers are the lowest value, the highest value and the step.
    const SliderSpec size{0.5, 3, 0.1, ValueFormat::Percent};
    struct Case {
        double in;
        SliderSpec spec;
        double snapped;
        std::string shown;
    };
    // Steps are counted from the lowest value, not from zero: 42 on 10 to 90 by 5 is 6.4 steps,
    // rounds to 6 and gives 40, while 100 on 15 to 120 by 15 is 5.67 steps, rounds to 6 and gives
    // 105. Values past the end are held to it, so 37 becomes 30, and NaN becomes the lowest value.
    for (const Case& c : std::vector<Case>{
             {1.5, size, 1.5, "150%"},
             {0.5 + 7 * 0.1, size, 1.2, "120%"},
             {9, size, 3, "300%"},
             {std::nan(""), size, 0.5, "50%"},
             {37, {1, 30, 1, ValueFormat::Minutes}, 30, "30 min"},
             {42, {10, 90, 5, ValueFormat::Seconds}, 40, "40 s"},
             {100, {15, 120, 15, ValueFormat::Fps}, 105, "105 fps"},
         }) {
        EXPECT_DOUBLE_EQ(snapToStep(c.in, c.spec), c.snapped) << c.in;
        // The text is made from the snapped value, as formatValue is given no range or step.
        EXPECT_EQ(formatValue(c.snapped, c.spec.format), c.shown);
    }
}

TEST(SettingsRows, PatchesHoldOneKeyWithWholeNumbersAndEmptyOptionalsAsNull) {
    // The part of the key before the dot becomes the outer object and the part after it the inner
    // field.
    EXPECT_EQ(patchFor("character.scale", 1.5).dump(), R"({"character":{"scale":1.5}})");
    // Controls hand over doubles, so a whole one must be written as 12 and not 12.0, while 1.5
    // above keeps its fraction.
    EXPECT_EQ(patchFor("behavior.visitMinutes", 12.0).dump(),
              R"({"behavior":{"visitMinutes":12}})");
    EXPECT_EQ(patchFor("duo.partnerCharacterId", "").dump(),
              R"({"duo":{"partnerCharacterId":null}})");
    EXPECT_EQ(patchFor("display.mode", "roam").dump(), R"({"display":{"mode":"roam"}})");
    EXPECT_EQ(patchFor("general.soundEnabled", false).dump(),
              R"({"general":{"soundEnabled":false}})");
}

} // namespace
} // namespace tiko::ui::settings_page
