#pragma once

#include "activity_host_calls.h"

#include <optional>
#include <string>

namespace tiko::ui {

// The settings window's AI test is refused while nothing could be seen of its comment.
inline constexpr const char* kAiTestCompanionHidden =
    "Companion is hidden. Enable \"Show companion\" first to see the speech bubble.";
inline constexpr const char* kAiTestRemindersOnly =
    "Switch \"Moving about\" away from \"Only when reminding me\" to preview AI comments.";
inline constexpr const char* kAiTestEmptyMessage = "The model answered with an empty message";

// How the AI test went: the comment the character spoke, or why there was none.
struct AiTestOutcome {
    bool ok = false;
    CommentMood mood = CommentMood::Funny;
    std::string message;
    std::optional<std::string> model;
    std::string error;

    static AiTestOutcome spoken(const CommentResult& result) {
        return AiTestOutcome{true, result.mood, result.message, result.model, {}};
    }
    static AiTestOutcome failed(std::string why) {
        AiTestOutcome outcome;
        outcome.error = std::move(why);
        return outcome;
    }
};

} // namespace tiko::ui
