#pragma once

#include "activity_host_calls.h"
#include "base/result.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The activity watcher's host calls as the host's commands take and answer them.
namespace tiko::ui::activity_wire {

using Json = nlohmann::ordered_json;

// "funny", "sad", "extraordinary".
std::string_view moodName(CommentMood mood);
std::optional<CommentMood> readMood(std::string_view text);

// "get_active_window"
Json activeWindowArgs(bool shareTitles, const std::vector<std::string>& userBlocklist);
Result<ActiveWindow> readActiveWindow(const Json& answer);

// "generate_activity_comment"
Json commentRequestArgs(const CommentRequest& request);
Result<CommentResult> readCommentResult(const Json& answer);

// "get_ai_daily_usage"
Json dailyUsageArgs(const std::string& localDate);
Result<DailyUsage> readDailyUsage(const Json& answer);

} // namespace tiko::ui::activity_wire
