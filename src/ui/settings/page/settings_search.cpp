/*
 * Finds settings by the words the user types. searchIndex() gathers each section's words and rows
 * from the generic blocks and from the fixed texts of the sections with their own widgets.
 * searchSettings() then folds the query and those texts with foldForSearch() and keeps the
 * sections where the query words all match in one place. The index holds unfolded text, so the row
 * labels in a SearchOutcome are the ones on screen. It is a snapshot: when the settings or facts
 * change which rows are visible, it has to be built again.
 */
#include "settings_search.h"

#include "base/unicode/unicode_text.h"
#include "ui/settings/ai/panel_labels.h"

#include <algorithm>

namespace tiko::ui::settings_page {
namespace {

// U+00C0 to U+017F lower-cased, each letter as its base letter: '.' keeps the character as it
// is, '*' stands for the letters written with two (æ, þ, ß, œ).
constexpr std::string_view kLatinBases =
    "aaaaaa*ceeeeiiiidnooooo.ouuuuy**aaaaaa*ceeeeiiiidnooooo.ouuuuy*yaaaaaaccccccccddddeeeeeeeeee"
    "gggggggghhhhiiiiiiiiii..jjkkkllllllllllnnnnnn.nnoooooo**rrrrrrssssssssttttttuuuuuuuuuuuuwwyy"
    "yzzzzzz.";

// Covers lower-case letters only, so foldForSearch() must lower-case first. A '*' character
// without a case here would vanish from the folded text.
std::string_view twoLetterBase(char32_t c) {
    switch (c) {
    case U'\u00E6':
        return "ae";
    case U'\u00FE':
        return "th";
    case U'\u00DF':
        return "ss";
    case U'\u0153':
        return "oe";
    default:
        return {};
    }
}

bool isCombiningMark(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

bool isWordCharacter(char c) {
    // Bytes of characters past ASCII count as letters: they never start a word of their own.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Holds when every query word begins a word of `text` (both folded): "rate" finds "Frame rate
// limit" while "ate" does not, so that the first letters typed do not find everything.
bool holdsEveryWord(const std::string& text, const std::vector<std::string>& words) {
    // Words may match in any order, and an empty list holds for any text. searchSettings() deals
    // with the empty query before it gets here.
    return std::all_of(words.begin(), words.end(), [&text](const std::string& word) {
        // A hit inside a word does not end the search. In "separate rate", "rate" is first found
        // at 4, after an 'a', and is passed over; the next hit at 9 follows a space and counts.
        for (std::size_t at = text.find(word); at != std::string::npos;
             at = text.find(word, at + 1)) {
            if (at == 0 || !isWordCharacter(text[at - 1])) {
                return true;
            }
        }
        return false;
    });
}

std::string joined(const std::vector<std::string>& texts) {
    // The line break is not a word character, so the first word of each text still counts as the
    // beginning of a word.
    return text::joinWords(texts, "\n");
}

std::vector<SearchRow> rowsOf(const std::vector<Block>& blocks, std::vector<std::string>& words) {
    std::vector<SearchRow> rows;
    for (const Block& block : blocks) {
        // Titles go to the section's own words rather than to a row, so a match on a title keeps
        // the section without highlighting a row. They are added even when the block has no
        // visible row.
        words.push_back(block.title);
        for (const Row& row : block.rows) {
            if (row.visible) {
                std::string text = row.hint;
                for (const RowButton& button : row.buttons) {
                    // The line break keeps a caption from running into the hint or the caption
                    // before it, which would hide its first word from holdsEveryWord().
                    text += "\n" + button.text;
                }
                rows.push_back({row.label, std::move(text)});
            }
        }
    }
    return rows;
}

SearchRow aiRow(const settings_ai::labels::RowText& row) {
    return {std::string(row.label), std::string(row.hint)};
}

// The sections drawn by their own widgets: the labels and hints of their rows that never
// change (a reminder's own title is the user's, not a setting to look for).
std::vector<SearchRow> ownWidgetRows(SectionId section, std::vector<std::string>& words) {
    namespace ai = settings_ai::labels;
    // These rows are added to the generic ones, not used instead of them: Character has blocks of
    // its own and gains the avatar row here. The texts are written out a second time, so a label
    // changed in a widget has to be changed here too, or the search finds the old wording. The AI
    // rows avoid this by sharing their label constants.
    switch (section) {
    case SectionId::Character:
        return {{"Avatar", "Who lives on your desktop"}};
    case SectionId::Reminders:
        words.emplace_back("Add a reminder");
        return {{"Every", ""},
                {"Name", ""},
                {"Message", ""},
                {"Avatar", "Who delivers this one"},
                {"Pose", "What the companion does when this fires"}};
    case SectionId::Alarms:
        words.emplace_back("Add an alarm");
        return {{"What for", ""},
                {"At", ""},
                {"Repeat daily", ""},
                {"Warn me", "A first visit this long before the alarm itself"},
                {"Message", "What it says. Left empty, it says the name above"},
                {"Avatar", "Who delivers it"},
                {"Pose", "What the companion does when the alarm fires"}};
    case SectionId::Ai:
        words.emplace_back(ai::kBlockTitle);
        return {aiRow(ai::kEnabledRow),    aiRow(ai::kProviderRow), aiRow(ai::kModelRow),
                aiRow(ai::kBaseUrlRow),    aiRow(ai::kApiKeyRow),   aiRow(ai::kMaxTokensRow),
                aiRow(ai::kTestRow),       aiRow(ai::kPersonaRow),  aiRow(ai::kStreakRow),
                aiRow(ai::kCooldownRow),   aiRow(ai::kCapRow),      aiRow(ai::kShareTitlesRow),
                aiRow(ai::kExclusionsRow), aiRow(ai::kPoseRulesRow)};
    case SectionId::General:
    case SectionId::Display:
    case SectionId::Behavior:
    case SectionId::Advanced:
        break;
    }
    return {};
}

} // namespace

std::string foldForSearch(std::string_view text) {
    std::u32string folded;
    // Lower-casing comes first because the steps below expect it: twoLetterBase() knows no
    // capitals.
    for (const char32_t c : text::decodeUtf8(text::toLower(text))) {
        if (isCombiningMark(c)) {
            continue; // an accent written apart from its letter
        }
        // The table is indexed by distance from U+00C0. For "é", U+00E9, that is 41, where the
        // table holds 'e'; "ß" finds '*' and becomes "ss". Characters outside the table, and those
        // marked '.', fall through and are kept.
        if (c >= 0xC0 && c < 0xC0 + kLatinBases.size()) {
            const char base = kLatinBases[c - 0xC0];
            if (base == '*') {
                for (const char letter : twoLetterBase(c)) {
                    folded.push_back(char32_t(letter));
                }
                continue;
            }
            if (base != '.') {
                folded.push_back(char32_t(base));
                continue;
            }
        }
        folded.push_back(c);
    }
    return text::encodeUtf8(folded);
}

std::vector<SearchSection> searchIndex(const settings::AppSettings& settings,
                                       const PageFacts& facts) {
    std::vector<SearchSection> index;
    for (const SectionInfo& info : settingsSections()) {
        SearchSection section{info.id, {std::string(info.label), std::string(info.header)}, {}};
        // rowsOf() also appends the block titles to section.words, which already holds the label
        // and header.
        section.rows = rowsOf(sectionBlocks(info.id, settings, facts), section.words);
        for (SearchRow& row : ownWidgetRows(info.id, section.words)) {
            section.rows.push_back(std::move(row));
        }
        index.push_back(std::move(section));
    }
    return index;
}

SearchOutcome searchSettings(std::string_view query, const std::vector<SearchSection>& index) {
    // The query is folded exactly like the texts it is compared with, so "CAFÉ" and "cafe" search
    // alike.
    const std::vector<std::string> words = text::splitWhiteSpace(foldForSearch(query));
    SearchOutcome outcome;
    outcome.filtering = !words.empty();
    for (const SearchSection& section : index) {
        if (!outcome.filtering) {
            outcome.sections.push_back({section.id, {}});
            continue;
        }
        SectionHits hits{section.id, {}};
        for (const SearchRow& row : section.rows) {
            // Label and text are tested together, but each row on its own: "who avatar" finds the
            // Avatar row of Reminders, while "avatar pose" finds no row there, since its words sit
            // in two different ones.
            if (holdsEveryWord(foldForSearch(row.label + "\n" + row.text), words)) {
                hits.rowLabels.push_back(row.label);
            }
        }
        // A section can stay with no row labels: "add alarm" keeps Alarms through "Add an alarm",
        // although none of its rows holds both words.
        if (!hits.rowLabels.empty() ||
            holdsEveryWord(foldForSearch(joined(section.words)), words)) {
            outcome.sections.push_back(std::move(hits));
        }
    }
    return outcome;
}

bool SearchOutcome::shows(SectionId section) const {
    return std::any_of(sections.begin(), sections.end(),
                       [section](const SectionHits& hits) { return hits.section == section; });
}

std::vector<std::string> SearchOutcome::rowLabelsIn(SectionId section) const {
    for (const SectionHits& hits : sections) {
        if (hits.section == section) {
            return hits.rowLabels;
        }
    }
    return {};
}

// Sections are in sidebar order, so the front one is the topmost match.
std::optional<SectionId> SearchOutcome::sectionToShow(SectionId current) const {
    if (shows(current)) {
        return current;
    }
    if (sections.empty()) {
        return std::nullopt;
    }
    return sections.front().section;
}

} // namespace tiko::ui::settings_page
