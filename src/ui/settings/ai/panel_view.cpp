/*
 * Builds the complete picture of the AI section from the saved settings and the panel's passing
 * state. panelView reads both, changes neither and keeps nothing between calls, so a change shows
 * only after it is called again. It settles the provider first, because the model, base URL and
 * key texts all follow from it. The key row, the cap row and the pose rules have helpers of their
 * own.
 */
#include "panel_view.h"

#include "panel_texts.h"
#include "status_line.h"
#include "ui/shared/settings/js_values.h"

namespace tiko::ui::settings_ai {

namespace {

KeyRowView keyRow(AiProvider provider, const PanelState& state) {
    KeyRowView row;
    row.hint = keyHint(state.keyStatus, provider);
    row.placeholder = keyPlaceholder(state.keyStatus);
    row.text = state.keyText;
    // A field holding only blanks leaves Save disabled, though row.text still carries what was
    // typed, untrimmed.
    row.saveEnabled = !state.busy && !values::trim(state.keyText).empty();
    row.clearShown = state.keyStatus.hasKey;
    row.clearEnabled = !state.busy;
    if (state.keyringWait) {
        row.waiting = std::string(kKeyringWaiting);
    }
    return row;
}

CapRowView capRow(int cap, const PanelState& state) {
    CapRowView row;
    row.hint = usageHint(state.usageToday, cap);
    // With a cap of 250 the slider stops at 100 and its text is made from that 100, while the hint
    // and the number field get the full 250.
    row.sliderValue = capSliderValue(cap);
    row.sliderText = capText(row.sliderValue);
    row.exactValue = cap;
    return row;
}

PoseRulesView poseRules(const settings::AiSettings& ai, const PanelState& state) {
    PoseRulesView view;
    for (const auto& rule : ai.poseRules) {
        // The filter reaches only the choices inside a row; no rule is dropped from the table by
        // it.
        view.rows.push_back(poseRuleRow(rule, state.catalogue.apps, state.ruleFilter));
    }
    view.filter = state.ruleFilter;
    view.refreshText = std::string(refreshButtonText(state.catalogue.scanning));
    view.refreshEnabled = !state.catalogue.scanning;
    view.note = catalogueNote(state.catalogue.failed, state.catalogue.apps.size());
    return view;
}

} // namespace

PanelView panelView(const settings::AiSettings& ai, const PanelState& state) {
    PanelView view;
    view.enabled = ai.enabled;
    // A provider name that fromName does not know is drawn as Gemini; the stored setting keeps its
    // text.
    view.provider = fromName<AiProvider>(ai.provider).value_or(AiProvider::Gemini);
    view.model = ai.model;
    view.modelPlaceholder = modelPlaceholder(view.provider);
    view.baseUrlShown = isSelfHosted(view.provider);
    view.baseUrl = ai.baseUrl;
    view.baseUrlHint = baseUrlHint(view.provider);
    view.baseUrlPlaceholder = baseUrlPlaceholder(view.provider);
    view.key = keyRow(view.provider, state);
    view.maxTokens = ai.maxTokens;
    view.maxTokensText = numberText(ai.maxTokens);
    // Only a pending status holds back the test buttons; state.busy, which belongs to the key
    // commands, does not.
    view.test.buttonsEnabled = state.status.tone != StatusTone::Pending;
    view.test.statusShown = state.status.tone != StatusTone::Idle;
    view.test.status = state.status;
    view.persona = fromName<AiPersona>(ai.persona).value_or(AiPersona::Mix);
    view.streakMinutes = ai.streakMinutes;
    view.streakText = minutesText(ai.streakMinutes);
    view.cooldownMinutes = ai.cooldownMinutes;
    view.cooldownText = minutesText(ai.cooldownMinutes);
    view.cap = capRow(ai.maxCallsPerDay, state);
    view.shareTitles = ai.shareWindowTitles;
    // Filled by position, so the order must match the fields of ExclusionsView: the filter and the
    // keyword text are both strings, and swapping them would still compile.
    view.exclusions = {state.exclusionFilter,
                       exclusionChoices(state.catalogue.apps, state.exclusionFilter),
                       exclusionChips(ai.excludedApps, state.catalogue.apps), state.keywordText,
                       state.catalogue.failed};
    view.rules = poseRules(ai, state);
    return view;
}

} // namespace tiko::ui::settings_ai
