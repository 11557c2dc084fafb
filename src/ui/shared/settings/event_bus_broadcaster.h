#pragma once

#include "host/events/event_bus.h"
#include "settings_broadcaster.h"

namespace tiko::settings {

// Sends and receives "companion://settings-changed" on the application's event bus, which
// delivers to every window (the sender included) in emit order.
class EventBusSettingsBroadcaster final : public SettingsBroadcaster {
public:
    explicit EventBusSettingsBroadcaster(host::EventBus& bus)
        : bus_(bus) {}

    Result<SubscriptionId> subscribe(Listener listener) override;
    void unsubscribe(SubscriptionId id) override;
    Status broadcast(const nlohmann::ordered_json& document) override;

private:
    host::EventBus& bus_;
};

} // namespace tiko::settings
