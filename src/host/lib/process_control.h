#pragma once

#include "host/logging/logger.h"
#include "host/tray/tray_menu.h"

namespace tiko::host {

class SingleInstance;

// Quit ends the event loop with a status; restart gives up the single-instance guard, starts
// this program's own executable again and ends this copy.
class QtProcessControl final : public ProcessControl {
public:
    QtProcessControl(SingleInstance* guard, log::Logger& logger)
        : guard_(guard)
        , logger_(logger) {}

    void quit(int status) override;
    void restart() override;

private:
    SingleInstance* guard_;
    log::Logger& logger_;
};

} // namespace tiko::host
