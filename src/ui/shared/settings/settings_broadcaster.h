#pragma once

#include "base/result.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

namespace tiko::settings {

// Carries "companion://settings-changed" between the pages. A broadcast must reach every
// subscriber, the sender included, in the order of the broadcast calls, and never from inside
// the broadcast call itself being required (queued delivery is expected but not assumed).
class SettingsBroadcaster {
public:
    using Listener = std::function<void(const nlohmann::ordered_json& document)>;
    using SubscriptionId = std::uint64_t;

    virtual ~SettingsBroadcaster() = default;
    virtual Result<SubscriptionId> subscribe(Listener listener) = 0;
    virtual void unsubscribe(SubscriptionId id) = 0;
    virtual Status broadcast(const nlohmann::ordered_json& document) = 0;
};

} // namespace tiko::settings
