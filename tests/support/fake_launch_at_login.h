#pragma once

#include "ui/settings/page/launch_at_login_switch.h"

namespace tiko::test {

// A launch-at-login registration that does what it is asked.
struct FakeLaunchAtLogin final : ui::settings_page::LaunchAtLoginFacility {
    bool enabled = false;
    void isEnabled(std::function<void(Result<bool>)> done) override { done(enabled); }
    void enable(std::function<void(Status)> done) override {
        enabled = true;
        done(Status());
    }
    void disable(std::function<void(Status)> done) override {
        enabled = false;
        done(Status());
    }
};

} // namespace tiko::test
