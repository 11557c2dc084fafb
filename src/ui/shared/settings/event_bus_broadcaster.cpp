/*
 * Maps the settings broadcast interface onto one named event of the host bus. Subscription ids and
 * emit results are the bus's own, so an id is only meaningful to this bus.
 */
#include "event_bus_broadcaster.h"

#include "host/events/event_names.h"

namespace tiko::settings {

Result<SettingsBroadcaster::SubscriptionId>
EventBusSettingsBroadcaster::subscribe(Listener listener) {
    return bus_.subscribe(events::kSettingsChanged,
                          [l = std::move(listener)](const host::EventBus::Payload& p) { l(p); });
}

void EventBusSettingsBroadcaster::unsubscribe(SubscriptionId id) {
    bus_.unsubscribe(id);
}

Status EventBusSettingsBroadcaster::broadcast(const nlohmann::ordered_json& document) {
    return bus_.emit(events::kSettingsChanged, document);
}

} // namespace tiko::settings
