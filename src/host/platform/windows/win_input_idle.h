#pragma once

#include "base/system_idle_source.h"

namespace tiko::platform::windows {

// How long the session has seen no keyboard or mouse input (GetLastInputInfo).
class WinInputIdle final : public SystemIdleSource {
public:
    std::optional<std::int64_t> millisecondsSinceLastInput() override;
};

} // namespace tiko::platform::windows
