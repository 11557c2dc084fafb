#include "tray_menu.h"

#include "host/windows/window_routines.h"

namespace tiko::host {
namespace {
constexpr auto kTrayTarget = log::target::kTray;
}

const std::vector<TrayMenuEntry>& trayMenuEntries() {
    using K = TrayMenuEntry::Kind;
    // The checked state of show-companion is only a starting value: TrayIcon replaces it with
    // companionShown() whenever the menu opens.
    static const std::vector<TrayMenuEntry> entries = {
        {K::CheckItem, "show-companion", "Show Tiko Mer", true},
        {K::Item, "step-out", "Step out / Come back", false},
        {K::CheckItem, "pause-reminders", "Pause reminders", false},
        {K::CheckItem, "pause-ai", "Pause AI comments", false},
        {K::Separator, "", "", false},
        {K::Item, "open-settings", "Settings\u2026", false},
        {K::Separator, "", "", false},
        {K::Item, "restart-companion", "Restart Tiko Mer", false},
        {K::Item, "quit", "Quit", false},
    };
    return entries;
}

void quitAtUsersRequest(ProcessControl& process, log::Logger& logger, std::string_view target) {
    logger.info(target, "[APP] Quitting at the user's request");
    process.quit(0);
}

// A failed delivery ends in the log; the caller is not told.
void TrayActionEmitter::emit(const std::string& action) {
    if (auto s = send_(action); !s) {
        logger_.error(kTrayTarget,
                      "[APP] Could not deliver tray action \"" + action + "\": " + s.error());
    }
}

// A missing window and a failed visibility query both count as not shown.
bool TrayMenuHandler::companionShown() const {
    HostWindow* companion = windows_.find(window_label::kCompanion);
    if (companion == nullptr) {
        return false;
    }
    const Result<bool> visible = companion->isVisible();
    return visible.ok() && visible.value();
}

void TrayMenuHandler::onMenuItem(const std::string& id) {
    if (id == "show-companion") {
        toggleCompanion(windows_, logger_,
                        [this](const std::string& state) { actions_.emit(state); });
    } else if (id == "step-out") {
        actions_.emit("step-out");
    } else if (id == "pause-reminders") {
        actions_.emit("toggle-reminders");
    } else if (id == "pause-ai") {
        actions_.emit("toggle-ai");
    } else if (id == "open-settings") {
        if (auto r = openSettingsWindow(windows_, logger_); !r) {
            logger_.error(kTrayTarget, "[WINDOW] Could not open settings: " + r.error());
        }
    } else if (id == "restart-companion") {
        logger_.info(kTrayTarget, "[APP] Restarting at the user's request");
        process_.restart();
    } else if (id == "quit") {
        quitAtUsersRequest(process_, logger_, kTrayTarget);
    } else {
        logger_.warn(kTrayTarget, "[APP] Unhandled tray menu item: " + id);
    }
}

void TrayMenuHandler::onIconDoubleClicked() {
    logger_.debug(kTrayTarget, "[APP] Tray icon double-clicked");
}

} // namespace tiko::host
