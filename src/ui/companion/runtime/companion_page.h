#pragma once

#include "host/events/event_bus.h"
#include "tray_action.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>

namespace tiko::ui {

// The companion page's link to the host: it listens for tray actions and hands the ones it
// knows to whoever drives the character.
class CompanionPage {
public:
    using TrayHandler = std::function<void(TrayAction)>;

    CompanionPage(host::EventBus& bus, PageLogSink& logSink);
    ~CompanionPage();
    CompanionPage(const CompanionPage&) = delete;
    CompanionPage& operator=(const CompanionPage&) = delete;

    void setTrayHandler(TrayHandler handler) { trayHandler_ = std::move(handler); }

private:
    void onTrayEvent(const host::EventBus::Payload& payload);

    host::EventBus& bus_;
    PageLogger log_;
    host::EventBus::SubscriptionId traySubscription_ = 0;
    TrayHandler trayHandler_;
};

} // namespace tiko::ui
