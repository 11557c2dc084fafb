#include "x11_input_idle.h"

#include <cstdlib>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace tiko::platform::x11 {

X11InputIdle::X11InputIdle(std::optional<std::string> display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    root_ = it.data != nullptr ? it.data->root : 0;
    const auto* ext = xcb_get_extension_data(connection_, &xcb_screensaver_id);
    extension_ = ext != nullptr && ext->present != 0;
}

X11InputIdle::~X11InputIdle() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

std::optional<std::int64_t> X11InputIdle::millisecondsSinceLastInput() {
    if (connection_ == nullptr || !extension_ || root_ == 0) {
        return std::nullopt;
    }
    auto* reply = xcb_screensaver_query_info_reply(
        connection_, xcb_screensaver_query_info(connection_, root_), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    const std::int64_t idle = reply->ms_since_user_input;
    std::free(reply);
    return idle;
}

} // namespace tiko::platform::x11
