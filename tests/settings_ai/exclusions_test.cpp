/*
 * Checks the exclusion part of the AI settings panel, from path and keyword helpers up to the
 * panel model. One stored list, excludedApps, holds both kinds of entry: programs marked with the
 * prefix "app:" and free keywords. The model shows programs as chips and keywords as editable
 * text, and joins the two again on saving. PanelRig supplies the model, a store and a host whose
 * answers the tests control, including the scan for installed apps.
 */
#include "panel_rig.h"
#include "ui/settings/ai/exclusion_list.h"
#include "ui/settings/ai/installed_apps.h"

#include <gtest/gtest.h>

using namespace tiko;
using namespace tiko::test;

namespace {

using Strings = std::vector<std::string>;

TEST(ShortAppPath, KeepsTheDriveAndTheLastFourFolders) {
    struct Row {
        const char* id;
        const char* shortPath;
    };
    // The file name is dropped, the rest is split at either kind of slash, and empty pieces are
    // skipped. In the second row the folders a to f shrink to the last four, c to f. The ellipsis
    // appears even when nothing was cut, and a path without a drive letter starts with it.
    const Row rows[] = {
        {"c:\\program files\\vendor\\app\\app.exe", "c:\\…\\program files\\vendor\\app"},
        {"c:\\a\\b\\c\\d\\e\\f\\tool.exe", "c:\\…\\c\\d\\e\\f"},
        {"D:/games//steam/steam.exe", "D:\\…\\games\\steam"},
        {"c:\\app.exe", "c:\\…"},
        {"/usr/share/code/code", "…\\usr\\share\\code"},
        {"\\\\server\\share\\tools\\x.exe", "…\\server\\share\\tools"},
        {"app.exe", "…"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(shortAppPath(row.id), row.shortPath) << row.id;
    }
    EXPECT_EQ(lastPathPiece("c:\\tools\\x64\\grep.exe"), "grep.exe");
    // A slash at the end does not count as an empty last piece.
    EXPECT_EQ(lastPathPiece("/opt/bin/"), "bin");
}

TEST(Keywords, SplitAtNewLinesAndCommasTrimmedWithoutEmptyPieces) {
    // The carriage return of a Windows line ending goes away with the trimming.
    EXPECT_EQ(splitKeywords("slack, zoom\n\n  bank ,,\r\n1password"),
              (Strings{"slack", "zoom", "bank", "1password"}));
    EXPECT_EQ(splitKeywords(" ,\n "), Strings{});
    // Entries with the prefix stay out of the text area, where they could be edited by accident.
    EXPECT_EQ(keywordText({"app:c:\\x.exe", "slack", "bank"}), "slack\nbank");
}

TEST(Keywords, CommittingKeepsProgramsFirstAndEachKeywordOnce) {
    // The program is stored after the keyword on purpose, so that the commit has to move it to the
    // front.
    PanelRig rig(Json::parse(R"({"ai":{"excludedApps":["slack","app:c:\\tools\\a.exe"]}})"));
    EXPECT_EQ(rig.view().exclusions.keywordText, "slack");

    rig.model->setKeywordText("slack\nzoom, bank\nzoom");
    EXPECT_TRUE(rig.patches.empty()); // typing saves nothing
    rig.model->commitKeywords();

    // The second zoom is dropped and the first keeps its place.
    EXPECT_EQ(rig.stored().ai.excludedApps,
              (Strings{"app:c:\\tools\\a.exe", "slack", "zoom", "bank"}));
    // The text area is redrawn from the saved list.
    EXPECT_EQ(rig.view().exclusions.keywordText, "slack\nzoom\nbank");
}

TEST(Keywords, TheTextFollowsChangesMadeElsewhereButNotEchoes) {
    PanelRig rig;
    rig.model->setKeywordText("half-typed");
    // This saves another setting, and its echo carries an unchanged exclusion list. The text must
    // not be redrawn for that, or typing would be lost.
    rig.model->setEnabled(true);
    rig.deliverEvents();
    EXPECT_EQ(rig.view().exclusions.keywordText, "half-typed");

    // Goes to the store directly, past the model, so it counts as a change from elsewhere. The
    // list really differs now and replaces the half-typed text.
    rig.store->update(Json::parse(R"({"ai":{"excludedApps":["discord"]}})"));
    EXPECT_EQ(rig.view().exclusions.keywordText, "discord");
}

TEST(ExcludedApps, AddingAndRemovingKeepsTheKeywordsOfTheTextArea) {
    PanelRig rig(Json::parse(R"({"ai":{"excludedApps":["app:c:\\old\\old.exe","bank"]}})"));
    rig.model->sectionOpened();
    rig.model->setKeywordText("bank, poker"); // not committed yet

    // Adding a program also saves the uncommitted keywords, so poker reaches the list here. The
    // new program goes after the existing ones and before the keywords.
    rig.model->addExcludedApp(kSpotifyId);
    EXPECT_EQ(rig.ai().excludedApps,
              (Strings{"app:c:\\old\\old.exe", std::string("app:") + kSpotifyId, "bank", "poker"}));
    // Adding one already chosen keeps it once.
    rig.model->addExcludedApp("c:\\old\\old.exe");
    EXPECT_EQ(rig.ai().excludedApps.size(), 4u);

    // Removing works from the text area as well: poker has been deleted there and vanishes from
    // the stored list together with the program.
    rig.model->setKeywordText("bank");
    rig.model->removeExcludedApp("c:\\old\\old.exe");
    EXPECT_EQ(rig.stored().ai.excludedApps, (Strings{std::string("app:") + kSpotifyId, "bank"}));
}

TEST(ExcludedApps, ChipsAreLabelledFromTheCatalogueWhereItKnowsTheProgram) {
    PanelRig rig(Json::parse(
        R"({"ai":{"excludedApps":["app:c:\\users\\ana\\appdata\\roaming\\spotify\\spotify.exe",
                                  "app:d:\\portable\\keep\\keeper.exe","news"]}})"));
    rig.model->sectionOpened();
    const auto chips = rig.view().exclusions.chips;
    // The third entry, news, is a keyword and gets no chip.
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0].appId, kSpotifyId);
    // The path has five folders, so the first one, users, gives way to the ellipsis.
    EXPECT_EQ(chips[0].label, "Spotify (c:\\…\\ana\\appdata\\roaming\\spotify)");
    EXPECT_EQ(chips[0].removeName,
              "Remove Spotify (c:\\…\\ana\\appdata\\roaming\\spotify) from exclusions");
    // The catalogue does not know this program, so the label is the last piece of its path.
    EXPECT_EQ(chips[1].label, "keeper.exe");
}

TEST(ExcludedApps, TheChoiceListsTheCatalogueNarrowedByTheFilterIgnoringCase) {
    PanelRig rig;
    rig.model->sectionOpened();
    // Asks for a new view on each call, so the same lambda shows the effect of the current filter.
    auto labels = [&] {
        Strings out;
        for (const auto& choice : rig.view().exclusions.choices) {
            out.push_back(choice.label);
        }
        return out;
    };
    EXPECT_EQ(labels(), (Strings{"Choose an installed app…",
                                 "Visual Studio Code (code.exe) — c:\\…\\program files\\microsoft "
                                 "vs code",
                                 "Spotify (spotify.exe) — c:\\…\\ana\\appdata\\roaming\\"
                                 "spotify"}));
    rig.model->setExclusionFilter("STUDIO");
    // The prompt entry is not filtered, so two labels mean one match, found at index 1.
    EXPECT_EQ(labels().size(), 2u);
    EXPECT_EQ(rig.view().exclusions.choices[1].pick, AppPick::app(kCodeId));
    rig.model->setExclusionFilter("roaming"); // the id counts too
    EXPECT_EQ(rig.view().exclusions.choices[1].pick, AppPick::app(kSpotifyId));
    rig.model->setExclusionFilter("nothing like it");
    EXPECT_EQ(labels(), Strings{"Choose an installed app…"});
}

TEST(Catalogue, ScanningStateAndNotes) {
    PanelRig rig;
    // With no prepared answer the request stays open, which holds the panel in its scanning state.
    rig.host.answers.erase("get_activity_apps");
    rig.model->sectionOpened();
    PanelView view = rig.view();
    EXPECT_EQ(view.rules.refreshText, "Scanning…");
    EXPECT_FALSE(view.rules.refreshEnabled);
    rig.model->refreshCatalogue(); // ignored while scanning
    // Still one request: the refresh did not start a second scan beside the first.
    EXPECT_EQ(rig.host.count("get_activity_apps"), 1);

    rig.host.answer("get_activity_apps", twoApps());
    view = rig.view();
    EXPECT_EQ(view.rules.refreshText, "Refresh installed apps");
    EXPECT_TRUE(view.rules.refreshEnabled);
    EXPECT_EQ(view.rules.note, "2 installed desktop apps found. Matching uses executable "
                               "identity, not window title.");
    EXPECT_FALSE(view.exclusions.catalogueFailed);

    rig.model->refreshCatalogue();
    rig.host.answer("get_activity_apps", failure("registry unreadable"));
    view = rig.view();
    EXPECT_EQ(view.rules.note, "Could not load installed apps. Refresh the list and try again.");
    EXPECT_TRUE(view.exclusions.catalogueFailed);
    // Just the prompt is left; a failed refresh also drops the two programs found before.
    EXPECT_EQ(view.exclusions.choices.size(), 1u);
    EXPECT_TRUE(rig.log.contains("[AI] Could not load installed apps"));

    rig.model->refreshCatalogue();
    // An empty list is a successful answer, so it gets its own note and clears the failure mark.
    rig.host.answer("get_activity_apps", Json::array());
    view = rig.view();
    EXPECT_EQ(view.rules.note,
              "No installed app catalog is available. App keywords still work where "
              "foreground-app detection is supported. Window titles are not required.");
    EXPECT_FALSE(view.exclusions.catalogueFailed);
}

TEST(Catalogue, EntriesWithoutATextIdAreLeftOut) {
    const auto apps = readCatalogue(Json::parse(
        R"([{"id":"c:\\a\\a.exe","displayName":"A","executableName":"a.exe"},
            {"id":7,"displayName":"B"},{"displayName":"C"},"d",
            {"id":"c:\\e\\e.exe"}])"));
    // The entries with a numeric id, without an id, and the bare text are skipped without spoiling
    // the rest. A missing name is no reason to skip: the last entry stays, with empty texts.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0], (InstalledApp{"c:\\a\\a.exe", "A", "a.exe"}));
    EXPECT_EQ(apps[1], (InstalledApp{"c:\\e\\e.exe", "", ""}));
    // An answer that is not an array counts as an empty catalogue.
    EXPECT_TRUE(readCatalogue(Json::object()).empty());
}

} // namespace
