#pragma once

#include <cstdint>
#include <optional>

namespace tiko {

// The operating system's own count of how long the user has not touched any input device
// (keyboard included). The host implements it per platform; nothing when it cannot tell.
class SystemIdleSource {
public:
    virtual ~SystemIdleSource() = default;
    virtual std::optional<std::int64_t> millisecondsSinceLastInput() = 0;
};

} // namespace tiko
