#pragma once

#include "activity_category.h"
#include "activity_rules.h"
#include "base/result.h"
#include "day_part.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// The window in front as the host lets the companion see it: withheld when private or
// excluded, unknown when nothing could be identified.
enum class WindowStatus { Ok, Blocked, Unavailable };

struct ActiveWindow {
    WindowStatus status = WindowStatus::Unavailable;
    // When ok:
    std::string appId; // the lower-cased executable path
    std::string appName;
    std::string processName;
    std::optional<std::string> title; // sanitised; none when titles are not shared
};

enum class CommentMood { Funny, Sad, Extraordinary };

// What a comment is asked for with: the AI settings, the character and what the user does.
struct CommentRequest {
    std::string provider;
    std::string model;
    std::string baseUrl;
    std::uint32_t maxTokens = 0;
    std::uint32_t maxCallsPerDay = 0;
    std::uint32_t streakMinutes = 0;
    std::string persona;
    std::string localDate;
    bool enforceDailyLimit = true;
    std::string avatarName;
    ActivityCategory category = ActivityCategory::Other;
    std::string appName;
    std::optional<std::string> sanitizedTitle;
    DayPart timeOfDay = DayPart::Morning;
    std::vector<std::string> recentMessages; // oldest first
    std::vector<std::string> availablePoses;
    // Told along with streak comments; the host does not read it.
    std::optional<RuleTrigger> lifecycleEvent;
};

struct CommentResult {
    CommentMood mood = CommentMood::Funny;
    std::string message;
    std::optional<std::string> pose;
    std::optional<std::string> model;
};

// The host's count of counted comments for a local date.
struct DailyUsage {
    std::string date;
    std::int64_t count = 0;
};

// The three host calls of the activity watcher. Each answers exactly once, at once or later.
class ActivityHostCalls {
public:
    template <typename T>
    using Answer = std::function<void(Result<T>)>;

    virtual ~ActivityHostCalls() = default;
    virtual void getActiveWindow(bool shareTitles, const std::vector<std::string>& userBlocklist,
                                 Answer<ActiveWindow> answer) = 0;
    virtual void generateComment(const CommentRequest& request, Answer<CommentResult> answer) = 0;
    virtual void getDailyUsage(const std::string& localDate, Answer<DailyUsage> answer) = 0;
};

} // namespace tiko::ui
