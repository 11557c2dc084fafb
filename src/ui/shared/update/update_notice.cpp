#include "update_notice.h"

#include "host/events/event_names.h"
#include "project_page.h"
#include "ui/shared/page/page_surface.h"

namespace tiko::ui {
namespace {

// Anything but a JSON true counts as no update; testing the type first keeps `get<bool>()` from
// throwing on null or an object.
bool saysNewer(const nlohmann::ordered_json& answer) {
    return answer.is_boolean() && answer.get<bool>();
}

} // namespace

UpdateNotice::UpdateNotice(HostCommands& commands, host::EventBus& bus, WindowFocus& focus,
                           PageLogSink& sink)
    : commands_(commands)
    , bus_(bus)
    , focus_(focus)
    , log_("APP", sink) {}

UpdateNotice::~UpdateNotice() {
    close();
}

void UpdateNotice::open() {
    if (opened_ || lifetime_.ended()) {
        return;
    }
    opened_ = true;
    check();
    auto watching = focus_.watch([this] { check(); });
    if (watching) {
        unwatchFocus_ = std::move(watching).value();
    } else {
        log_.warn("Could not watch settings focus", PageError{"Error", watching.error()});
    }
    subscription_ = bus_.subscribe(events::kUpdateAvailable,
                                   [this](const host::EventBus::Payload& p) { heard(p); });
}

void UpdateNotice::close() {
    if (lifetime_.ended()) {
        return;
    }
    lifetime_.end();
    if (unwatchFocus_) {
        unwatchFocus_();
        unwatchFocus_ = nullptr;
    }
    if (subscription_ != 0) {
        bus_.unsubscribe(subscription_);
        subscription_ = 0;
    }
}

std::function<void()> UpdateNotice::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void UpdateNotice::openUpdatePage() {
    openProjectPage(commands_, log_, true, lifetime_.guard());
}

void UpdateNotice::allow(bool allowed) {
    if (allowed_ == allowed) {
        return;
    }
    allowed_ = allowed;
    if (!opened_ || lifetime_.ended()) {
        return;
    }
    if (allowed) {
        check();
        return;
    }
    ++sequence_;
    set(false);
}

void UpdateNotice::check() {
    if (!allowed_) {
        return;
    }
    const std::uint64_t sequence = ++sequence_;
    commands_.invoke(
        pageCommand("check_for_update"), HostCommands::Json::object(),
        [this, sequence, alive = lifetime_.guard()](Result<HostCommands::Json> answer) {
            if (!alive.expired()) {
                answered(sequence, answer);
            }
        });
}

void UpdateNotice::answered(std::uint64_t sequence, const Result<HostCommands::Json>& answer) {
    if (sequence != sequence_) {
        return;
    }
    if (!answer) {
        log_.warn("Could not check for updates", PageError{"Error", answer.error()});
        set(false);
        return;
    }
    set(saysNewer(answer.value()));
}

void UpdateNotice::heard(const host::EventBus::Payload& payload) {
    if (!allowed_) {
        return;
    }
    ++sequence_;
    set(saysNewer(payload));
}

void UpdateNotice::set(bool available) {
    if (available_ == available) {
        return;
    }
    available_ = available;
    listeners_.tell();
}

} // namespace tiko::ui
