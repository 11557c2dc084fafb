#pragma once

#include "base/result.h"
#include "copied_notice.h"

#include <functional>
#include <optional>
#include <string>

namespace tiko::ui::settings_avatars {

// The prompt a sheet importer hands to an image model: copied with a short "Copied" notice, or,
// when the clipboard cannot be reached, shown to be copied by hand. It can be shown or hidden.
class PromptCopy {
public:
    // `unreachable` is the message a failed copy shows; `changed` is called when the notice goes.
    PromptCopy(std::function<Status(const std::string& text)> copyText, TimerService& timers,
               std::string unreachable, std::function<void()> changed);

    bool shown() const { return shown_; }
    bool copied() const { return notice_.shown(); }

    // The message to show, or nothing when the prompt was copied.
    std::optional<std::string> copy(const std::string& prompt);
    void toggle() { shown_ = !shown_; }

private:
    std::function<Status(const std::string& text)> copyText_;
    std::string unreachable_;
    bool shown_ = false;
    CopiedNotice notice_;
};

} // namespace tiko::ui::settings_avatars
