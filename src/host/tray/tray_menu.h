#pragma once

#include "host/logging/logger.h"
#include "host/windows/host_window.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::host {

struct TrayMenuEntry {
    enum class Kind { Item, CheckItem, Separator };
    Kind kind;
    std::string id;
    std::string label;
    bool initiallyChecked = false;
};

inline constexpr const char* kTrayIconId = "companion-tray";
inline constexpr const char* kTrayTooltip = "Tiko Mer";

// The tray menu, top to bottom.
const std::vector<TrayMenuEntry>& trayMenuEntries();

// Sends a tray action string to every page; logs when it cannot be delivered.
class TrayActionEmitter {
public:
    using Send = std::function<Status(const std::string& action)>;
    TrayActionEmitter(Send send, log::Logger& logger)
        : send_(std::move(send))
        , logger_(logger) {}
    void emit(const std::string& action);

private:
    Send send_;
    log::Logger& logger_;
};

// Ends the process: quit with a status, or start the same executable again and end.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    virtual void quit(int status) = 0;
    virtual void restart() = 0;
};

// The user asked to end the program (the tray's "Quit", the settings window's "Quit Tiko Mer"):
// the request is logged under `target`, then the event loop ends with status 0.
void quitAtUsersRequest(ProcessControl& process, log::Logger& logger, std::string_view target);

// What each menu item does once chosen.
class TrayMenuHandler {
public:
    TrayMenuHandler(WindowRegistry& windows, TrayActionEmitter& actions, ProcessControl& process,
                    log::Logger& logger)
        : windows_(windows)
        , actions_(actions)
        , process_(process)
        , logger_(logger) {}

    void onMenuItem(const std::string& id);
    // Pointer events on the icon itself; only a double click is noted.
    void onIconDoubleClicked();
    // What "Show Tiko Mer" shows as checked: whether the companion is on screen now, whoever
    // hid or showed it last (the tray, the settings window, a minimized start).
    bool companionShown() const;

private:
    WindowRegistry& windows_;
    TrayActionEmitter& actions_;
    ProcessControl& process_;
    log::Logger& logger_;
};

} // namespace tiko::host
