#pragma once

#include <nlohmann/json.hpp>
#include <optional>

namespace tiko::ui {

enum class TrayAction { ToggleReminders, ToggleAi, StepOut, Shown, Hidden };

// The tray action carried by a "companion://tray" payload; nothing for any other payload,
// including one that is not a string.
std::optional<TrayAction> parseTrayAction(const nlohmann::ordered_json& payload);

} // namespace tiko::ui
