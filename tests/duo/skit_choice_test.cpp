/*
 * Checks how a skit is picked and cast for a visit: which categories a configuration allows, how
 * one random draw selects among weighted skits, and how names and poses are filled in. Each test
 * starts from a duoWith configuration and adjusts it; allowedSkits filters the table, chooseSkit
 * picks among the allowed ones and appends its pick to the recent list, and castSkit turns a skit
 * into beats with finished lines and clips. The recent list carries over from one choice to the
 * next and changes the weights, so a draw must be worked out from the list as it stands at that
 * moment.
 */
#include "duo_rig.h"
#include "ui/companion/duo/duo_skits.h"
#include "ui/companion/duo/skit_choice.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

// Collapses the skits to their categories, so a comparison ignores order and how many skits a
// category holds. An empty list gives an empty set, which is what the rows that allow nothing
// expect.
std::set<SkitCategory> categoriesOf(const std::vector<const DuoSkit*>& skits) {
    std::set<SkitCategory> categories;
    for (const DuoSkit* skit : skits) {
        categories.insert(skit->category);
    }
    return categories;
}

std::vector<std::string> lines(const CastSkit& skit) {
    std::vector<std::string> result;
    for (const CastBeat& beat : skit.beats) {
        result.push_back(beat.line);
    }
    return result;
}

} // namespace

TEST(DuoSkits, TwentyFiveSkitsWithOnlyTheTwoNamePlaceholders) {
    std::set<std::string_view> ids;
    // Matches any text between braces, not just the two known names, so a misspelt placeholder
    // such as {partnr} is found and fails the check below.
    const std::regex placeholder(R"(\{[^}]*\})");
    for (const DuoSkit& skit : duoSkits()) {
        SCOPED_TRACE(skit.id);
        ids.insert(skit.id);
        EXPECT_GE(skit.beats.size(), 2u);
        EXPECT_LE(skit.beats.size(), 4u);
        for (const DuoBeat& beat : skit.beats) {
            // The copy needs a name: the regex iterator keeps iterators into the string, and a
            // temporary would leave them dangling.
            const std::string line(beat.line);
            for (std::sregex_iterator it(line.begin(), line.end(), placeholder), end; it != end;
                 ++it) {
                EXPECT_TRUE(it->str() == "{main}" || it->str() == "{partner}") << it->str();
            }
            // Flying together is what the fly-together skits are for.
            EXPECT_EQ(beat.motion == BeatMotion::FlyArc,
                      skit.category == SkitCategory::FlyTogether && beat.mainPose == "fly");
        }
    }
    // Repeated ids collapse in the set, so one duplicate among twenty-five skits would give 24.
    EXPECT_EQ(ids.size(), 25u);
}

TEST(SkitChoice, EachSwitchAllowsItsCategoryAndFlyingNeedsAFlyAnimation) {
    using enum SkitCategory;
    const std::vector<std::string> walker{"idle", "walk"};
    const std::vector<std::string> flyer{"idle", "fly"};
    struct Row {
        bool chat, tease, fly;
        std::vector<std::string> mainClips, partnerClips;
        std::set<SkitCategory> allowed;
    };
    // One character with a fly clip is enough, whichever of the two it is; two walkers get no
    // flying skits even with the switch on. Chat and teasing depend on their switches alone.
    const Row rows[] = {
        {true, true, true, flyer, walker, {Chat, Tease, FlyTogether}},
        {true, false, false, flyer, flyer, {Chat}},
        {false, true, false, flyer, flyer, {Tease}},
        {false, false, true, flyer, walker, {FlyTogether}},
        {false, false, true, walker, flyer, {FlyTogether}},
        {false, false, true, walker, walker, {}},
        {true, true, true, walker, walker, {Chat, Tease}},
        {false, false, false, flyer, flyer, {}},
    };
    for (const Row& row : rows) {
        // The last clip tells a walker from a flyer in the trace; back() needs every pack in the
        // rows to be non-empty.
        SCOPED_TRACE(testing::Message()
                     << row.chat << row.tease << row.fly << " main " << row.mainClips.back()
                     << " partner " << row.partnerClips.back());
        DuoConfiguration configuration = duoWith(row.mainClips, row.partnerClips);
        configuration.settings.allowChat = row.chat;
        configuration.settings.allowTeasing = row.tease;
        configuration.settings.allowFlyTogether = row.fly;
        EXPECT_EQ(categoriesOf(allowedSkits(configuration)), row.allowed);
    }
}

TEST(SkitChoice, TheDrawWalksTheWeightsAndARecentSkitWeighsATenth) {
    // Chat only: fourteen skits weighing 106 together, "friendly-wave" (10) first, then
    // "coffee-break" (9), ..., "quick-power-nap" (6) last.
    DuoConfiguration configuration = duoWith();
    configuration.settings.allowTeasing = false;
    configuration.settings.allowFlyTogether = false;
    struct Row {
        double draw;
        RecentSkits recent;
        const char* chosen;
    };
    // The draw times the total weight gives a point on the line of weights laid end to end. 2 of
    // 106 lies within the first 10, so "friendly-wave"; 11 is past 10 but within 10 + 9 = 19, so
    // "coffee-break". With "friendly-wave" recent its 10 shrinks to 1 and the total to 97, so 0.5
    // still hits it while 2 already lands on "coffee-break".
    const Row rows[] = {
        {0.0, {}, "friendly-wave"},
        {2 / 106.0, {}, "friendly-wave"},
        {11 / 106.0, {}, "coffee-break"},
        {0.5, {}, "music-vibe"}, // 53 of 106: past 49, within 56
        {0.9999, {}, "quick-power-nap"},
        {1.0, {}, "quick-power-nap"}, // a draw of 1 is kept below it
        // "friendly-wave" recent: it weighs 1 of 97.
        {0.5 / 97, {"friendly-wave"}, "friendly-wave"},
        {2 / 97.0, {"friendly-wave"}, "coffee-break"},
        // A skit that is not allowed may be recent: it changes nothing.
        {2 / 106.0, {"boop-tag"}, "friendly-wave"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.draw);
        ScriptedRandom random({row.draw});
        // A copy, because chooseSkit appends its pick to the list and the rows are const.
        RecentSkits recent = row.recent;
        EXPECT_EQ(chooseSkit(configuration, recent, random).id, row.chosen);
        EXPECT_EQ(recent.back(), row.chosen);
    }
}

TEST(SkitChoice, RemembersTheLastFiveSkits) {
    const DuoConfiguration configuration = duoWith();
    const std::vector<const DuoSkit*> allowed = allowedSkits(configuration);
    const std::vector<std::string> played{"friendly-wave", "boop-tag",   "quick-fly",
                                          "snack-time",    "dizzy-spin", "cloud-watcher"};
    RecentSkits recent;
    for (const std::string& id : played) {
        // The draw is computed anew each time: every skit already in the list weighs less, which
        // shifts the point where the wanted id lies.
        ScriptedRandom random({drawFor(allowed, id, recent)});
        ASSERT_EQ(chooseSkit(configuration, recent, random).id, id);
    }
    // Six were played and five are kept, oldest first, so "friendly-wave" has dropped out at the
    // front.
    EXPECT_EQ(recent, RecentSkits(played.begin() + 1, played.end()));
}

TEST(SkitChoice, NamesFillTheLinesTrimmedWithDefaultsWhenEmpty) {
    struct Row {
        const char* mainName;
        const char* partnerName;
        const char* firstLine;
        const char* lastLine;
    };
    // Spaces, tabs and newlines are trimmed from both ends but kept inside "Tiko Tobble". A name
    // of blanks alone counts as empty and gets the default, "buddy" for the main character and
    // "friend" for the partner.
    const Row rows[] = {
        {"Tiko Tobble", "Pip", "Did you just finish that? Tiko Tobble, you absolute legend!",
         "Could not have done it without you, Pip!"},
        {"  Tiko \t", "\nPip ", "Did you just finish that? Tiko, you absolute legend!",
         "Could not have done it without you, Pip!"},
        {"", "", "Did you just finish that? buddy, you absolute legend!",
         "Could not have done it without you, friend!"},
        {" ", "Pip", "Did you just finish that? buddy, you absolute legend!",
         "Could not have done it without you, Pip!"},
        // A name that looks like a placeholder is left as it is.
        {"{partner}", "Pip", "Did you just finish that? {partner}, you absolute legend!",
         "Could not have done it without you, Pip!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mainName);
        DuoConfiguration configuration = duoWith();
        configuration.mainName = row.mainName;
        configuration.partnerName = row.partnerName;
        const std::vector<std::string> cast =
            lines(castSkit(skitNamed("victory-lap"), configuration));
        EXPECT_EQ(cast.front(), row.firstLine);
        EXPECT_EQ(cast.back(), row.lastLine);
    }
}

TEST(SkitChoice, EachCharactersPosesComeFromItsOwnPack) {
    const std::vector<std::string> small{"walk", "idle"};
    struct Row {
        std::vector<std::string> mainClips, partnerClips;
        std::vector<std::string> mainPoses, partnerPoses;
    };
    // The same skit gives different clips per pack. With "walk" and "idle", all three partner
    // poses become "idle" although "walk" is listed first. With "sleep" and "jump", "celebrate"
    // finds its fallback "jump", while "idle" and "happy" find nothing and take the first clip.
    const Row rows[] = {
        {kTobbleClips,
         kTobbleClips,
         {"idle", "happy", "celebrate"},
         {"wave", "speaking", "celebrate"}},
        {kTobbleClips, small, {"idle", "happy", "celebrate"}, {"idle", "idle", "idle"}},
        {{"sleep", "jump"},
         kTobbleClips,
         {"sleep", "sleep", "jump"},
         {"wave", "speaking", "celebrate"}},
    };
    for (const Row& row : rows) {
        const CastSkit cast =
            castSkit(skitNamed("friendly-wave"), duoWith(row.mainClips, row.partnerClips));
        std::vector<std::string> mainPoses, partnerPoses;
        for (const CastBeat& beat : cast.beats) {
            mainPoses.push_back(beat.mainPose);
            partnerPoses.push_back(beat.partnerPose);
        }
        EXPECT_EQ(mainPoses, row.mainPoses);
        EXPECT_EQ(partnerPoses, row.partnerPoses);
    }
}
