/*
 * Turns the runtime's outgoing notices and AI test results into the JSON objects their receivers
 * read.
 */
#include "runtime_wire.h"

#include "ui/companion/activity/activity_wire.h"

namespace tiko::ui::runtime_wire {

HostCommands::Json notificationArgs(const schedules::Announcement& announcement) {
    return {{"title", announcement.title}, {"message", announcement.message}};
}

HostCommands::Json aiTestResultPayload(const AiTestOutcome& outcome) {
    if (!outcome.ok) {
        return {{"ok", false}, {"error", outcome.error}};
    }
    // A missing model is sent as an explicit null, so a success carries the same four keys.
    return {{"ok", true},
            {"mood", std::string(activity_wire::moodName(outcome.mood))},
            {"message", outcome.message},
            {"model", outcome.model ? HostCommands::Json(*outcome.model) : nullptr}};
}

} // namespace tiko::ui::runtime_wire
