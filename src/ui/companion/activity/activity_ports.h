#pragma once

#include "activity_rules.h"
#include "ui/shared/schedules/announcement.h"
#include "ui/shared/settings/app_settings.h"

#include <string>
#include <vector>

namespace tiko::ui {

// What a poll reads of the companion: the loaded character and the AI settings.
struct ActivityContext {
    std::string avatarName;         // the manifest's name
    settings::AiSettings ai;        // the defaults while no settings are loaded
    std::vector<std::string> poses; // every clip of the loaded character
};

// What the activity watcher needs from the companion runtime.
class ActivityPorts {
public:
    virtual ~ActivityPorts() = default;

    // The settings are loaded, the companion is shown and awake, it is not only coming out for
    // reminders, and something needs the activity (comments with autonomy on, or a rule).
    virtual bool canPoll() const = 0;
    // No input from the user for more than a minute.
    virtual bool isUserIdle() const = 0;
    virtual bool isPoseSnoozed(const std::string& pose) const = 0;
    virtual ActivityContext context() const = 0;

    // A comment for the reminder director to act out.
    virtual void onAnnouncement(schedules::Announcement announcement) = 0;
    // The hide rules for the application in front (none: the character may come back). The key
    // is empty when no application is in front.
    virtual void onActivityHideRules(const std::vector<std::string>& ruleIds,
                                     const std::string& appKey) = 0;
    virtual void onActivityPose(const std::string& pose, RuleTrigger trigger) = 0;
};

} // namespace tiko::ui
