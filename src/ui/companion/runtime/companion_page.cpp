/*
 * Forwards tray events from the bus to one replaceable handler. The subscription lasts exactly as
 * long as the object, because its callback captures this; a known action that arrives while no
 * handler is set is dropped without a log line.
 */
#include "companion_page.h"

#include "host/events/event_names.h"

namespace tiko::ui {

CompanionPage::CompanionPage(host::EventBus& bus, PageLogSink& logSink)
    : bus_(bus)
    , log_("APP", logSink) {
    traySubscription_ =
        bus_.subscribe(events::kTray, [this](const host::EventBus::Payload& p) { onTrayEvent(p); });
}

CompanionPage::~CompanionPage() {
    bus_.unsubscribe(traySubscription_);
}

void CompanionPage::onTrayEvent(const host::EventBus::Payload& payload) {
    const auto action = parseTrayAction(payload);
    if (!action) {
        log_.warn("Unknown tray action received", nlohmann::json::parse(payload.dump()));
        return;
    }
    if (trayHandler_) {
        trayHandler_(*action);
    }
}

} // namespace tiko::ui
