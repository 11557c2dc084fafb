#pragma once

#include "settings_rows.h"
#include "settings_sections.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::settings_page {

// What the search reads of one row: its label, and the rest of its words as the window shows
// them (hint, button captions).
struct SearchRow {
    std::string label;
    std::string text;
};

// What the search reads of one section: its own words (sidebar label, header line, block
// titles) and its rows.
struct SearchSection {
    SectionId id;
    std::vector<std::string> words;
    std::vector<SearchRow> rows;
};

// Every section's searchable text in sidebar order. The generic sections' rows are drawn from
// the current settings, so that only rows on screen are found (a hidden row could not be
// shown to the user); the other sections contribute their fixed row labels and hints.
std::vector<SearchSection> searchIndex(const settings::AppSettings& settings,
                                       const PageFacts& facts);

// A section that matches, with the labels of its rows that match: none when only the
// section's own words do.
struct SectionHits {
    SectionId section;
    std::vector<std::string> rowLabels;
    bool operator==(const SectionHits&) const = default;
};

struct SearchOutcome {
    // False for a query of nothing but white space: every section shows, nothing stands out.
    bool filtering = false;
    std::vector<SectionHits> sections; // in sidebar order

    bool shows(SectionId section) const;
    // The row labels to highlight in `section`; empty when it has none or is filtered out.
    std::vector<std::string> rowLabelsIn(SectionId section) const;
    // The section the panel should show: the current one while it matches (the user's place
    // is kept), else the first match; nothing when no section matches.
    std::optional<SectionId> sectionToShow(SectionId current) const;
};

// Every word of the query must begin a word of one row (label and hint together) or of the
// section's own words; case and accents do not count.
SearchOutcome searchSettings(std::string_view query, const std::vector<SearchSection>& index);

// The text as matching compares it: lower case, Latin letters without their accents.
std::string foldForSearch(std::string_view text);

} // namespace tiko::ui::settings_page
