/*
 * Runs one question and answer over the event bus, with a timer as the other way out. The
 * subscription, the timer and the callback belong to one wait: start sets them, and the answer,
 * the timeout or a failed send goes through finish, which clears them with stop.
 */
#include "companion_test.h"

#include "host/events/event_names.h"

namespace tiko::ui::settings_ai {

CompanionTest::CompanionTest(host::EventBus& bus, TimerService& timers)
    : bus_(bus)
    , timers_(timers) {}

CompanionTest::~CompanionTest() {
    stop();
}

void CompanionTest::start(Done done) {
    stop();
    done_ = std::move(done);
    // Listen before asking, so that an answer cannot slip past.
    subscription_ = bus_.subscribe(events::kAiTestResult, [this](const host::EventBus::Payload& p) {
        finish(companionTestStatus(p));
    });
    timer_ = timers_.start(kTimeoutMs, [this] {
        // This timer has already fired, so its id is forgotten here and stop does not cancel it.
        timer_.reset();
        finish(StatusLine::error(std::string(kCompanionSilent)));
    });
    if (const Status sent = bus_.emit(events::kAiTest, nullptr); !sent) {
        finish(StatusLine::error(sent.error()));
    }
}

void CompanionTest::finish(const StatusLine& outcome) {
    // Taken out first because stop clears done_. The callback runs last, when the wait is fully
    // torn down, so it may call start again without losing the new wait.
    Done done = std::move(done_);
    stop();
    if (done) {
        done(outcome);
    }
}

void CompanionTest::stop() {
    if (timer_) {
        timers_.cancel(*timer_);
        timer_.reset();
    }
    if (subscription_) {
        bus_.unsubscribe(*subscription_);
        subscription_.reset();
    }
    done_ = nullptr;
}

} // namespace tiko::ui::settings_ai
