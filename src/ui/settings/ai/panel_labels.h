#pragma once

#include <string_view>

// The fixed texts of the AI section: row labels and hints, accessible names, placeholders and
// button captions. Texts that depend on the state come from panel_texts.h.
namespace tiko::ui::settings_ai::labels {

inline constexpr std::string_view kBlockTitle = "AI Companion";

// Both members are views, so a row built from anything but literals needs text that outlives it.
struct RowText {
    std::string_view label;
    std::string_view hint; // empty when the hint depends on the state
};

// This switch is about commentary only. The hint of kPoseRulesRow says that rules work without it,
// so the two texts have to agree.
inline constexpr RowText kEnabledRow{"Enable AI commentary",
                                     "Observe active app focus and share an occasional thought"};
inline constexpr RowText kProviderRow{"Provider",
                                      "Use a free-tier key, a paid API, or local Ollama"};
// The default is shown to the user as the field's placeholder, which modelPlaceholder takes from
// the provider's preset.
inline constexpr RowText kModelRow{
    "Model", "Leave default or enter any model ID supported by your provider"};
// The hint comes from baseUrlHint, which names the default address for Ollama; panelView shows the
// row only for self-hosted providers.
inline constexpr RowText kBaseUrlRow{"Base URL", ""};
// The hint comes from keyHint and changes with the provider and with whether a key is saved.
inline constexpr RowText kApiKeyRow{"API key", ""};
// kMaxTokensSlider moves in steps of 128 between 256 and 4096, so the first stop that meets the
// advice of 1000 is 1024.
inline constexpr RowText kMaxTokensRow{
    "Max tokens", "Token budget per response (reasoning models like openrouter/free need 1000+)"};
inline constexpr RowText kTestRow{"Test setup",
                                  "Verify your provider or preview a bubble on screen"};
inline constexpr RowText kPersonaRow{"Personality",
                                     "Sets the emotional angle for your companion's remarks"};
// The value is in minutes; kStreakSlider runs from 2 to 30.
inline constexpr RowText kStreakRow{"Focus streak",
                                    "How long you stay in one activity before Tiko Mer speaks up"};
// Also in minutes, from 5 to 60 in steps of 5 (kCooldownSlider).
inline constexpr RowText kCooldownRow{"Cooldown", "Minimum quiet time between AI messages"};
// The hint comes from usageHint, since it carries today's count once that is known.
inline constexpr RowText kCapRow{"Max AI calls per day", ""};
inline constexpr RowText kShareTitlesRow{
    "Share window titles",
    "Include sanitized window titles for sharper jokes (off = app name only)"};
// The separators named here are the ones splitKeywords cuts at, a comma and a new line. A change
// to either has to be made in both.
inline constexpr RowText kExclusionsRow{
    "Excluded apps or keywords",
    "Select installed apps or enter keywords separated by commas or new lines. Password "
    "managers and private windows are always ignored."};
inline constexpr RowText kPoseRulesRow{
    "Activity Pose Rules",
    "Choose an installed app by executable. Rules work without enabling AI commentary; app "
    "hiding uses the existing walk-off-screen behavior."};

// Accessible names of the controls that do not carry their row label.
inline constexpr std::string_view kProviderChoiceName = "AI provider";
inline constexpr std::string_view kModelFieldName = "AI model";
inline constexpr std::string_view kBaseUrlFieldName = "AI base URL";
inline constexpr std::string_view kApiKeyFieldName = "AI API key";
inline constexpr std::string_view kPersonaChoiceName = "AI personality";
inline constexpr std::string_view kCooldownSliderName = "AI cooldown";
// The cap has two controls, a slider up to 100 and this field up to 500, so the field needs a name
// that tells it apart.
inline constexpr std::string_view kExactCapFieldName = "Exact max AI calls per day";

inline constexpr int kExactCapFieldWidth = 76; // pixels

inline constexpr std::string_view kSaveKeyButton = "Save key";
inline constexpr std::string_view kClearKeyButton = "Clear";
inline constexpr std::string_view kCancelKeyringWait = "Cancel";
inline constexpr std::string_view kTestConnectionButton = "Test connection";
inline constexpr std::string_view kTestOnCompanionButton = "Test on companion";

// Exclusions.
inline constexpr std::string_view kExclusionFilterName = "Filter installed apps for exclusion";
inline constexpr std::string_view kFilterPlaceholder = "Filter installed apps…";
inline constexpr std::string_view kExclusionChoiceName = "Add an installed app to exclusions";
// Label of the empty pick that exclusionChoices puts first, so it reads as a prompt and names no
// program.
inline constexpr std::string_view kChooseAppEntry = "Choose an installed app…";
inline constexpr std::string_view kChipGroupName = "Selected app exclusions";
// The sign alone says nothing to a screen reader; the spoken name is the removeName of each chip,
// which includes the program's label.
inline constexpr std::string_view kChipRemoveButton = "×";
inline constexpr std::string_view kKeywordsName = "Excluded app keywords";
// Three samples, one per line, which fill the kKeywordsLines lines and show the same layout that
// keywordText produces.
inline constexpr std::string_view kKeywordsPlaceholder = "slack\n1password\nbank";
inline constexpr int kKeywordsLines = 3;
// Keywords do not depend on the catalogue: they are stored as plain text without a program id. The
// pose rules have their own failure text in catalogueNote.
inline constexpr std::string_view kExclusionCatalogueFailed =
    "Could not load installed apps. Keywords will still work.";

// Pose rules.
inline constexpr std::string_view kNoRules =
    "No rules configured yet. Add rules to have your companion react when you open code "
    "editors, play music, or study.";
inline constexpr std::string_view kRulesTableName = "Activity pose rules";
// The last column has no name.
inline constexpr std::string_view kRuleColumns[] = {
    "On", "Match", "App / category", "Action", "When", "Pose", ""};
inline constexpr std::string_view kRuleSwitchName = "Enable rule";
inline constexpr std::string_view kMatchTypeName = "Match type";
inline constexpr std::string_view kRuleCategoryName = "Rule category";
inline constexpr std::string_view kRuleCategoryPlaceholder = "coding, reading...";
inline constexpr std::string_view kLegacyKeywordName = "Legacy app keyword";
inline constexpr std::string_view kLegacyKeywordPlaceholder = "App keyword (catalog unavailable)";
inline constexpr std::string_view kRuleAppName = "Application";
inline constexpr std::string_view kUseKeywordEntry = "Use an app keyword instead";
// A saved id can be absent from the catalogue, for example while the list is still empty, and then
// there is no display name to show.
inline constexpr std::string_view kSavedAppEntry = "Saved app (not found in catalog)";
inline constexpr std::string_view kRuleActionName = "Rule action";
inline constexpr std::string_view kTriggerName = "Trigger event";
inline constexpr std::string_view kPoseName = "Pose";
inline constexpr std::string_view kRemoveRuleButton = "Remove";
inline constexpr std::string_view kAddRuleButton = "+ Add pose rule";
// The exclusions and the rules have separate filters in PanelState, so the two fields need
// different names.
inline constexpr std::string_view kRuleFilterName = "Filter installed apps for activity rules";
// Below this width each rule is drawn as a card of labelled cells, without the table header.
inline constexpr int kRuleCardsBelowWidth = 1020;

} // namespace tiko::ui::settings_ai::labels
