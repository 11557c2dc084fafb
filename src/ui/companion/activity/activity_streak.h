#pragma once

#include "activity_category.h"

#include <optional>
#include <string>

namespace tiko::ui {

// What the user is doing, as a comment is asked about it.
struct ActivitySubject {
    ActivityCategory category = ActivityCategory::Other;
    std::string app;
    std::optional<std::string> title;
};

// How long the user has stayed with one kind of work. A short look at another category (up to
// 30 s) neither counts nor breaks the streak; a longer one starts a new streak there.
class ActivityStreak {
public:
    static constexpr double kGraceSeconds = 30;

    void advance(const ActivitySubject& now, double stepSeconds);
    void reset() { *this = ActivityStreak(); }

    // What the streak is about; nothing before the first step.
    const std::optional<ActivitySubject>& subject() const { return subject_; }
    double seconds() const { return seconds_; }

private:
    std::optional<ActivitySubject> subject_;
    double seconds_ = 0;
    double graceUsed_ = 0;
};

} // namespace tiko::ui
