#pragma once

#include "base/system_idle_source.h"

#include <optional>
#include <string>

typedef struct xcb_connection_t xcb_connection_t;

namespace tiko::platform::x11 {

// How long the X server has seen no keyboard or pointer input, from the screen-saver extension.
// Nothing when there is no X server or the extension is missing.
class X11InputIdle final : public SystemIdleSource {
public:
    explicit X11InputIdle(std::optional<std::string> display = std::nullopt);
    ~X11InputIdle() override;
    X11InputIdle(const X11InputIdle&) = delete;
    X11InputIdle& operator=(const X11InputIdle&) = delete;

    std::optional<std::int64_t> millisecondsSinceLastInput() override;

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    bool extension_ = false;
};

} // namespace tiko::platform::x11
