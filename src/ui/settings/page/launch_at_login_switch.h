#pragma once

#include "base/result.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/host_commands.h"

#include <functional>

namespace tiko::ui::settings_page {

// The operating system's launch-at-login registration, as the host offers it to the page.
class LaunchAtLoginFacility {
public:
    virtual ~LaunchAtLoginFacility() = default;
    virtual void isEnabled(std::function<void(Result<bool>)> done) = 0;
    virtual void enable(std::function<void(Status)> done) = 0;
    virtual void disable(std::function<void(Status)> done) = 0;
};

// The facility through the host's commands "launch_at_login_is_enabled", "…_enable" and
// "…_disable".
class CommandLaunchAtLogin final : public LaunchAtLoginFacility {
public:
    explicit CommandLaunchAtLogin(HostCommands& commands)
        : commands_(commands) {}
    void isEnabled(std::function<void(Result<bool>)> done) override;
    void enable(std::function<void(Status)> done) override;
    void disable(std::function<void(Status)> done) override;

private:
    HostCommands& commands_;
};

// "Start with computer": the operating system is the truth. Each function ends by calling
// `settle` with the state the registration is in, which the page then stores.
class LaunchAtLoginSwitch {
public:
    using Settle = std::function<void(bool enabled)>;

    LaunchAtLoginSwitch(LaunchAtLoginFacility& facility, PageLogSink& sink);

    // At opening: a state that cannot be read counts as off.
    void read(Settle settle);
    // The user's switch: asks for `wanted`, then reads back what the system does.
    void change(bool wanted, Settle settle);

private:
    void readAfterFailure(Settle settle);

    LaunchAtLoginFacility& facility_;
    PageLogger log_;
};

} // namespace tiko::ui::settings_page
