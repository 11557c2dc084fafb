#pragma once

#include "activity_host_calls.h"
#include "ui/shared/page/host_commands.h"

namespace tiko::ui {

// The activity watcher's host calls over the page's host commands: "get_active_window",
// "generate_activity_comment" and "get_ai_daily_usage". An answer that does not read as the
// command's record arrives as an error.
class CommandActivityHost final : public ActivityHostCalls {
public:
    explicit CommandActivityHost(HostCommands& commands)
        : commands_(commands) {}

    void getActiveWindow(bool shareTitles, const std::vector<std::string>& userBlocklist,
                         Answer<ActiveWindow> answer) override;
    void generateComment(const CommentRequest& request, Answer<CommentResult> answer) override;
    void getDailyUsage(const std::string& localDate, Answer<DailyUsage> answer) override;

private:
    HostCommands& commands_;
};

} // namespace tiko::ui
