#pragma once

#include "host/commands/command_dispatcher.h"
#include "host_commands.h"

namespace tiko::ui {

// The page's side of the host command surface.
class DispatcherCommands final : public HostCommands {
public:
    explicit DispatcherCommands(host::CommandDispatcher& dispatcher)
        : dispatcher_(dispatcher) {}
    void invoke(const std::string& name, const Json& args, Reply reply) override {
        dispatcher_.invoke(name, args, std::move(reply));
    }

private:
    host::CommandDispatcher& dispatcher_;
};

} // namespace tiko::ui
