#pragma once

#include "ai_choices.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tiko::ui::settings_ai {

// Whether the host keeps a key for the provider, and its masked last characters. The key
// itself never comes back from the host.
struct KeyStatus {
    bool hasKey = false;
    std::optional<std::string> maskedTail;
    bool operator==(const KeyStatus&) const = default;
};

// The answer of "get_ai_key_status", "save_ai_api_key" and "clear_ai_key".
KeyStatus readKeyStatus(const nlohmann::ordered_json& answer);

// The "API key" row's hint and its field's placeholder.
std::string keyHint(const KeyStatus& status, AiProvider provider);
std::string keyPlaceholder(const KeyStatus& status);

} // namespace tiko::ui::settings_ai
