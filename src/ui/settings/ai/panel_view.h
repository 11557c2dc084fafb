#pragma once

#include "ai_choices.h"
#include "app_choices.h"
#include "panel_state.h"
#include "pose_rule_rows.h"
#include "status_line.h"
#include "ui/shared/settings/app_settings.h"

#include <string>
#include <vector>

// Everything the AI section draws, as plain values; the fixed texts are in panel_labels.h.
namespace tiko::ui::settings_ai {

struct KeyRowView {
    std::string hint;
    std::string placeholder;
    std::string text;
    bool saveEnabled = false;
    bool clearShown = false;
    bool clearEnabled = false;
    // "Waiting for the system keyring…" with a Cancel button; empty when nothing waits.
    std::string waiting;
};

struct TestRowView {
    bool buttonsEnabled = true;
    bool statusShown = false;
    StatusLine status;
};

struct CapRowView {
    std::string hint;
    int sliderValue = 0;
    std::string sliderText;
    int exactValue = 0; // the number field
};

struct ExclusionsView {
    std::string filter;
    std::vector<AppChoice> choices; // always returns to its first, empty entry
    std::vector<ExclusionChip> chips;
    std::string keywordText;
    bool catalogueFailed = false;
};

struct PoseRulesView {
    // A row's textPlaceholder and textName are string views, so the texts they point at must
    // outlive this view.
    std::vector<PoseRuleRow> rows; // none: labels::kNoRules in place of the table
    std::string filter;
    std::string refreshText;
    bool refreshEnabled = true;
    std::string note;
};

struct PanelView {
    bool enabled = false;
    AiProvider provider = AiProvider::Gemini;
    std::string model;
    std::string modelPlaceholder;
    bool baseUrlShown = false;
    std::string baseUrl;
    std::string baseUrlHint;
    std::string baseUrlPlaceholder;
    KeyRowView key;
    // The number and its text are separate fields, so code that fills one must fill the other; the
    // streak and cooldown pairs work the same way.
    double maxTokens = 0;
    std::string maxTokensText;
    TestRowView test;
    AiPersona persona = AiPersona::Mix;
    double streakMinutes = 0;
    std::string streakText;
    double cooldownMinutes = 0;
    std::string cooldownText;
    CapRowView cap;
    bool shareTitles = false;
    ExclusionsView exclusions;
    PoseRulesView rules;
};

// Returns a new value on each call, so a later change to the settings or the state shows only in a
// view built after it.
PanelView panelView(const settings::AiSettings& ai, const PanelState& state);

} // namespace tiko::ui::settings_ai
