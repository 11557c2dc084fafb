#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tiko::host {

class TaskRunner;

// Events sent "to every window": each page subscribes by event name. Delivery is queued on the
// main thread, so an emitter never waits for its listeners and a listener may emit or
// unsubscribe from inside its handler.
class EventBus {
public:
    using Payload = nlohmann::ordered_json;
    using Handler = std::function<void(const Payload&)>;
    using SubscriptionId = std::uint64_t;

    explicit EventBus(TaskRunner& tasks) : tasks_(tasks) {}

    SubscriptionId subscribe(const std::string& event, Handler handler);
    void unsubscribe(SubscriptionId id);
    Status emit(const std::string& event, Payload payload);
    std::size_t listenerCount(const std::string& event) const;

private:
    struct Listener {
        std::string event;
        Handler handler;
    };
    void deliver(const std::string& event, const Payload& payload);

    TaskRunner& tasks_;
    SubscriptionId nextId_ = 1;
    std::map<SubscriptionId, Listener> listeners_;
};

} // namespace tiko::host
