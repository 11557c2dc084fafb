/*
 * Keeps today's AI call count fresh by asking the host at once and then on a timer that rearms
 * itself. Each question gets a number, and an answer counts only if its number is still the
 * latest. The timer id doubles as the sign that polling is on.
 */
#include "usage_poller.h"

#include "ui/shared/page/page_surface.h"

namespace tiko::ui::settings_ai {

UsagePoller::UsagePoller(HostCommands& commands, TimerService& timers, const Clock& clock,
                         const schedules::LocalTimeZone& zone, std::function<void()> changed)
    : commands_(commands)
    , timers_(timers)
    , clock_(clock)
    , zone_(zone)
    , changed_(std::move(changed)) {}

UsagePoller::~UsagePoller() {
    stop();
}

void UsagePoller::start() {
    // Without this a second start would overwrite the id of the running timer, which could then no
    // longer be cancelled.
    stop();
    ask();
    scheduleNext();
}

void UsagePoller::refresh() {
    if (polling()) {
        ask();
    }
}

void UsagePoller::stop() {
    // Leaves the last count in place, and a question already sent may still be answered.
    if (timer_) {
        timers_.cancel(*timer_);
        timer_.reset();
    }
}

void UsagePoller::scheduleNext() {
    timer_ = timers_.start(kIntervalMs, [this] {
        ask();
        scheduleNext();
    });
}

void UsagePoller::ask() {
    const std::uint64_t question = ++question_;
    HostCommands::Json args;
    // Worked out for each question, so the first poll after local midnight asks about the new day.
    args["localDate"] = schedules::localDateText(clock_.nowMs(), zone_);
    const Lifetime::Token alive = lifetime_.guard();
    commands_.invoke(pageCommand("get_ai_daily_usage"), args,
                     [this, alive, question](Result<HostCommands::Json> answer) {
                         if (alive) {
                             answered(question, answer);
                         }
                     });
}

void UsagePoller::answered(std::uint64_t question, const Result<HostCommands::Json>& answer) {
    // If question 4 is sent before 3 is answered, the answer to 3 is dropped whenever it comes.
    if (question != question_) {
        return;
    }
    std::optional<std::int64_t> count;
    if (answer) {
        const auto it = answer.value().find("count");
        if (it != answer.value().end() && it->is_number_integer()) {
            count = it->get<std::int64_t>();
        }
    }
    // Stored before the call, so a listener reading count() sees the new value; an unchanged count
    // stays quiet.
    if (count != count_) {
        count_ = count;
        changed_();
    }
}

} // namespace tiko::ui::settings_ai
