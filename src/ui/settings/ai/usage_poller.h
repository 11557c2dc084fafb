#pragma once

#include "base/clock.h"
#include "ui/shared/page/host_commands.h"
#include "ui/shared/page/lifetime.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/local_time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tiko::ui::settings_ai {

// Today's count of AI calls, asked of the host while the AI section shows. Only the answer to
// the latest question counts; a failed one means the usage is unknown.
class UsagePoller {
public:
    static constexpr std::int64_t kIntervalMs = 10'000;

    UsagePoller(HostCommands& commands, TimerService& timers, const Clock& clock,
                const schedules::LocalTimeZone& zone, std::function<void()> changed);
    ~UsagePoller();
    UsagePoller(const UsagePoller&) = delete;
    UsagePoller& operator=(const UsagePoller&) = delete;

    // Asks at once, then every 10 seconds from now; restarts the count when already polling.
    void start();
    // Asks at once, without moving the next poll; nothing while stopped.
    void refresh();
    void stop();
    bool polling() const { return timer_.has_value(); }

    std::optional<std::int64_t> count() const { return count_; }

private:
    void ask();
    void scheduleNext();
    void answered(std::uint64_t question, const Result<HostCommands::Json>& answer);

    HostCommands& commands_;
    TimerService& timers_;
    const Clock& clock_;
    const schedules::LocalTimeZone& zone_;
    std::function<void()> changed_;
    std::optional<TimerService::TimerId> timer_;
    std::optional<std::int64_t> count_;
    std::uint64_t question_ = 0;
    Lifetime lifetime_;
};

} // namespace tiko::ui::settings_ai
