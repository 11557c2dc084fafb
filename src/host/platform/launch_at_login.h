#pragma once

#include "base/result.h"

namespace tiko::platform {

// Starting the program when the user logs in. Errors come back as text for the settings page;
// nothing here logs.
class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin() = default;
    virtual Status enable() = 0;
    virtual Status disable() = 0;
    virtual Result<bool> isEnabled() = 0;
};

} // namespace tiko::platform
