#include "ui/settings/page/settings_search.h"

#include <gtest/gtest.h>

namespace tiko::ui::settings_page {

// Failures name the sections and rows, not their bytes.
void PrintTo(const SectionHits& hits, std::ostream* out) {
    *out << sectionInfo(hits.section).label << " {";
    for (const std::string& label : hits.rowLabels) {
        *out << " \"" << label << "\"";
    }
    *out << " }";
}

namespace {

using Hits = std::vector<SectionHits>;

SearchOutcome search(std::string_view query, const settings::AppSettings& settings = {}) {
    return searchSettings(query, searchIndex(settings, PageFacts{}));
}

TEST(SettingsSearch, FindsSectionsAndTheirMatchingRowsWhateverTheCaseAndAccents) {
    struct Case {
        const char* query;
        Hits expected;
    };
    const Case cases[] = {
        {"sound", {{SectionId::General, {"Sound"}}}},
        {"SOUND", {{SectionId::General, {"Sound"}}}},
        {"s\xC3\xB3und", {{SectionId::General, {"Sound"}}}}, // "sóund"
        // Words in any order, each the start of a word of the row's label or hint.
        {"rate frame", {{SectionId::Advanced, {"Frame rate limit"}}}},
        {"battery", {{SectionId::Advanced, {"Frame rate limit"}}}}, // from its hint
        {"quit tiko", {{SectionId::Advanced, {"Quit"}}}},           // and its button's caption
        {"quit", {{SectionId::General, {"Show companion"}}, {SectionId::Advanced, {"Quit"}}}},
        // Sections drawn by their own widgets are found by their rows too.
        {"every", {{SectionId::Reminders, {"Every"}}, {SectionId::Advanced, {"Reset settings"}}}},
        {"warn me", {{SectionId::Alarms, {"Warn me"}}}},
        {"api key", {{SectionId::Ai, {"Provider", "API key"}}}},
        {"calls per day", {{SectionId::Ai, {"Max AI calls per day"}}}},
        // The section's own words keep it listed without a row to point at.
        {"diagnostics", {{SectionId::Advanced, {}}}},
        {"duo mode", {{SectionId::Behavior, {"Enable Duo Companion Mode", "Partner avatar"}}}},
        {"location", {{SectionId::Display, {}}}},
        // Only at the start of a word: "ound" is in "Sound" but begins none.
        {"ound", {}},
        {"xyzzy", {}},
    };
    for (const Case& c : cases) {
        const SearchOutcome outcome = search(c.query);
        EXPECT_TRUE(outcome.filtering) << c.query;
        EXPECT_EQ(outcome.sections, c.expected) << c.query;
    }
}

TEST(SettingsSearch, AnEmptyQueryShowsEverySectionAndHighlightsNothing) {
    for (const char* query : {"", "   ", "\t\n"}) {
        const SearchOutcome outcome = search(query);
        EXPECT_FALSE(outcome.filtering);
        ASSERT_EQ(outcome.sections.size(), settingsSections().size());
        for (const SectionInfo& section : settingsSections()) {
            EXPECT_TRUE(outcome.shows(section.id));
            EXPECT_TRUE(outcome.rowLabelsIn(section.id).empty());
        }
        EXPECT_EQ(outcome.sectionToShow(SectionId::Alarms), SectionId::Alarms);
    }
}

TEST(SettingsSearch, RowsHiddenByTheCurrentSettingsAreNotFound) {
    settings::AppSettings roaming;
    EXPECT_EQ(search("manually", roaming).rowLabelsIn(SectionId::Behavior),
              std::vector<std::string>{"Time off-screen"});
    settings::AppSettings remindersOnly;
    remindersOnly.behavior.roamMode = "reminders-only";
    EXPECT_FALSE(search("manually", remindersOnly).shows(SectionId::Behavior));
}

TEST(SettingsSearch, KeepsTheUsersSectionWhileItMatchesElseGoesToTheFirstMatch) {
    const SearchOutcome avatar = search("avatar");
    const Hits expected = {{SectionId::Character, {"Avatar"}},
                           {SectionId::Reminders, {"Avatar"}},
                           {SectionId::Alarms, {"Avatar"}},
                           {SectionId::Behavior, {"Partner avatar"}}};
    EXPECT_EQ(avatar.sections, expected);
    EXPECT_EQ(avatar.sectionToShow(SectionId::Alarms), SectionId::Alarms);
    EXPECT_EQ(avatar.sectionToShow(SectionId::General), SectionId::Character);
    EXPECT_EQ(search("xyzzy").sectionToShow(SectionId::General), std::nullopt);
}

TEST(SettingsSearch, FoldsCaseAndLatinAccents) {
    const std::pair<const char*, const char*> folds[] = {
        {"Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9"
         "e",
         "creme brulee"},
        {"\xC3\x86SIR", "aesir"}, // Æ
        {"Stra\xC3\x9F"
         "e",
         "strasse"}, // ß
        {"\xC5\x92uvre \xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "oeuvre lodz"},
        {"e\xCC\x81te\xCC\x81", "ete"},   // accents written apart from their letters
        {"\xCE\xA9mega", "\xCF\x89mega"}, // other scripts are only lower-cased
    };
    for (const auto& [text, folded] : folds) {
        EXPECT_EQ(foldForSearch(text), folded) << text;
    }
}

} // namespace
} // namespace tiko::ui::settings_page
