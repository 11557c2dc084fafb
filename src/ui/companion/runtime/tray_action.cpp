/*
 * Turns a JSON payload into a TrayAction by exact, case-sensitive string comparison. The type
 * check comes first because get_ref throws on a value that is not a string, so bad payloads end as
 * nullopt.
 */
#include "tray_action.h"

namespace tiko::ui {

std::optional<TrayAction> parseTrayAction(const nlohmann::ordered_json& payload) {
    if (!payload.is_string()) {
        return std::nullopt;
    }
    const auto& s = payload.get_ref<const std::string&>();
    if (s == "toggle-reminders") {
        return TrayAction::ToggleReminders;
    }
    if (s == "toggle-ai") {
        return TrayAction::ToggleAi;
    }
    if (s == "step-out") {
        return TrayAction::StepOut;
    }
    if (s == "shown") {
        return TrayAction::Shown;
    }
    if (s == "hidden") {
        return TrayAction::Hidden;
    }
    return std::nullopt;
}

} // namespace tiko::ui
