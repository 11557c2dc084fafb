#include "key_status.h"

namespace tiko::ui::settings_ai {

KeyStatus readKeyStatus(const nlohmann::ordered_json& answer) {
    KeyStatus status;
    // On an answer that is not an object find returns end(), so null, for example, reads as no
    // key.
    const auto has = answer.find("hasKey");
    status.hasKey = has != answer.end() && has->is_boolean() && has->get<bool>();
    const auto tail = answer.find("maskedTail");
    if (tail != answer.end() && tail->is_string()) {
        status.maskedTail = tail->get<std::string>();
    }
    return status;
}

std::string keyHint(const KeyStatus& status, AiProvider provider) {
    if (status.hasKey) {
        const std::string tail =
            status.maskedTail && !status.maskedTail->empty() ? *status.maskedTail : "••••";
        // The key is sealed in the data folder and leaves it only inside requests to the
        // provider; the page itself never holds more than the masked tail.
        return "Saved (" + tail + ") — kept on this computer, sent only to the chosen provider";
    }
    return isSelfHosted(provider) ? "Optional for this provider" : "Stored locally on your machine";
}

std::string keyPlaceholder(const KeyStatus& status) {
    return status.hasKey ? "Enter new key to replace…" : "Paste API key…";
}

} // namespace tiko::ui::settings_ai
