#include "command_activity_host.h"

#include "activity_wire.h"
#include "ui/shared/page/page_surface.h"

namespace tiko::ui {
namespace {

// The reply of a command, read into its record; the reading needs nothing of the caller, so a
// late reply after the caller went away is harmless here.
template <typename T>
HostCommands::Reply readInto(ActivityHostCalls::Answer<T> answer,
                             Result<T> (*read)(const activity_wire::Json&)) {
    return [answer = std::move(answer), read](Result<HostCommands::Json> reply) {
        if (!reply) {
            answer(Result<T>::failure(reply.error()));
            return;
        }
        answer(read(reply.value()));
    };
}

} // namespace

void CommandActivityHost::getActiveWindow(bool shareTitles,
                                          const std::vector<std::string>& userBlocklist,
                                          Answer<ActiveWindow> answer) {
    commands_.invoke(pageCommand("get_active_window"),
                     activity_wire::activeWindowArgs(shareTitles, userBlocklist),
                     readInto(std::move(answer), &activity_wire::readActiveWindow));
}

void CommandActivityHost::generateComment(const CommentRequest& request,
                                          Answer<CommentResult> answer) {
    commands_.invoke(pageCommand("generate_activity_comment"),
                     activity_wire::commentRequestArgs(request),
                     readInto(std::move(answer), &activity_wire::readCommentResult));
}

void CommandActivityHost::getDailyUsage(const std::string& localDate, Answer<DailyUsage> answer) {
    commands_.invoke(pageCommand("get_ai_daily_usage"), activity_wire::dailyUsageArgs(localDate),
                     readInto(std::move(answer), &activity_wire::readDailyUsage));
}

} // namespace tiko::ui
