#pragma once

#include "ui/companion/activity/ai_test_outcome.h"
#include "ui/shared/page/host_commands.h"
#include "ui/shared/schedules/announcement.h"

// What the companion runtime sends outside itself, built in one place so that the contract tests
// can hand the same values to the host and to the settings page.
namespace tiko::ui::runtime_wire {

// The arguments of "show_notification": an alarm that rings while the companion is hidden.
HostCommands::Json notificationArgs(const schedules::Announcement& announcement);

// The payload of "companion://ai-test-result": {ok, mood, message, model} or {ok, error}.
HostCommands::Json aiTestResultPayload(const AiTestOutcome& outcome);

} // namespace tiko::ui::runtime_wire
