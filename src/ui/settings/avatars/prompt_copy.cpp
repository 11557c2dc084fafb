/*
 * Sends a prompt to the clipboard function: success starts the notice and returns nothing, while
 * failure returns the fixed message and unfolds the prompt, which then stays open until toggled.
 */
#include "prompt_copy.h"

namespace tiko::ui::settings_avatars {

PromptCopy::PromptCopy(std::function<Status(const std::string& text)> copyText,
                       TimerService& timers, std::string unreachable, std::function<void()> changed)
    : copyText_(std::move(copyText))
    , unreachable_(std::move(unreachable))
    , notice_(timers, std::move(changed)) {}

std::optional<std::string> PromptCopy::copy(const std::string& prompt) {
    if (!copyText_(prompt).ok()) {
        shown_ = true;
        return unreachable_;
    }
    notice_.show();
    return std::nullopt;
}

} // namespace tiko::ui::settings_avatars
