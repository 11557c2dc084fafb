/*
 * Keeps listeners by id and matches them by event name at delivery time, not at emit time. A
 * listener added between emit() and delivery therefore receives the event, and one removed in
 * between does not.
 */
#include "event_bus.h"

#include "host/commands/task_runner.h"

#include <vector>

namespace tiko::host {

EventBus::SubscriptionId EventBus::subscribe(const std::string& event, Handler handler) {
    const auto id = nextId_++;
    listeners_.emplace(id, Listener{event, std::move(handler)});
    return id;
}

void EventBus::unsubscribe(SubscriptionId id) {
    listeners_.erase(id);
}

std::size_t EventBus::listenerCount(const std::string& event) const {
    std::size_t n = 0;
    for (const auto& [id, l] : listeners_) {
        n += l.event == event ? 1 : 0;
    }
    return n;
}

Status EventBus::emit(const std::string& event, Payload payload) {
    if (event.empty()) {
        return Status::failure("event name must not be empty");
    }
    // The queued task owns copies of the name and payload but holds a bare this, so the bus must
    // outlive tasks still waiting.
    tasks_.postToMain([this, event, payload = std::move(payload)] { deliver(event, payload); });
    return {};
}

void EventBus::deliver(const std::string& event, const Payload& payload) {
    // Handlers may subscribe or unsubscribe while we deliver: walk a snapshot of the ids and
    // skip any that went away meanwhile.
    std::vector<SubscriptionId> ids;
    for (const auto& [id, l] : listeners_) {
        if (l.event == event) {
            ids.push_back(id);
        }
    }
    for (const auto id : ids) {
        const auto it = listeners_.find(id);
        if (it != listeners_.end()) {
            // Calling a copy keeps the function alive when a handler unsubscribes itself, which
            // erases the stored one.
            Handler handler = it->second.handler;
            handler(payload);
        }
    }
}

} // namespace tiko::host
