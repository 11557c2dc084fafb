/*
 * Runs the start-up, settings and show-or-hide sequences on top of the abstract window interfaces.
 * Failures are sorted by weight: some are returned to the caller, others are logged and the
 * sequence goes on. Windows are looked up again on each request, since the settings window can
 * come and go between calls.
 */
#include "window_routines.h"

#include <sstream>

namespace tiko::host {
namespace {

constexpr auto kTarget = log::target::kWindows;

// Renders a value or its error as text, so one failed query does not spoil the whole log line: a
// size reads "Ok(PhysicalSize { width: 96, height: 96 })", a failure "Err(...)".
template <typename T, typename Format>
std::string debugForm(const Result<T>& r, Format format) {
    return r.ok() ? "Ok(" + format(r.value()) + ")" : "Err(" + r.error() + ")";
}

std::string describeOverlay(const HostWindow& w) {
    std::ostringstream line;
    line << "[WINDOW] Companion overlay configured: visible="
         << debugForm(w.isVisible(), [](bool v) { return std::string(v ? "true" : "false"); })
         << " pos="
         << debugForm(w.outerPosition(),
                      [](const WindowPosition& p) {
                          return "PhysicalPosition { x: " + std::to_string(p.x) +
                                 ", y: " + std::to_string(p.y) + " }";
                      })
         << " size="
         << debugForm(w.outerSize(),
                      [](const WindowSize& s) {
                          return "PhysicalSize { width: " + std::to_string(s.width) +
                                 ", height: " + std::to_string(s.height) + " }";
                      })
         << " scale=" << debugForm(w.scaleFactor(), [](double v) {
                // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
                std::ostringstream s;
                s << v;
                return s.str();
            });
    return line.str();
}

} // namespace

Status companionOverlaySetup(HostWindow& companion, log::Logger& logger) {
    // A missing icon is cosmetic, so it is logged and the set-up continues.
    if (auto s = companion.setIcon(); !s) {
        logger.warn(kTarget, "[WINDOW] Could not set companion icon: " + s.error());
    }
    // The three hints are requested before show() so that they are in place when the window first
    // appears.
    if (auto s = companion.setSkipTaskbar(true); !s) {
        return s;
    }
    if (auto s = companion.setVisibleOnAllWorkspaces(true); !s) {
        return s;
    }
    if (auto s = companion.setAlwaysOnTop(true); !s) {
        return s;
    }
    if (auto s = companion.show(); !s) {
        logger.error(kTarget, "[WINDOW] Could not show the companion: " + s.error());
    }
    // The description queries the window four times, so it is built only when it will be logged.
    if (logger.enabled(log::Level::Info)) {
        logger.info(kTarget, describeOverlay(companion));
    }
    return {};
}

Result<HostWindow*> openSettingsWindow(WindowRegistry& windows, log::Logger& logger) {
    HostWindow* settings = windows.find(window_label::kSettings);
    // Results are ignored here: an open window is returned even if it could not be restored or
    // raised.
    if (settings != nullptr) {
        (void)settings->unminimize();
        (void)settings->show();
    } else {
        auto created = windows.createSettingsWindow();
        if (!created) {
            return created;
        }
        settings = created.value();
        if (auto s = settings->setIcon(); !s) {
            logger.warn(kTarget, "[WINDOW] Could not set settings taskbar icon: " + s.error());
        }
    }
    (void)settings->setFocus();
    return settings;
}

void toggleCompanion(WindowRegistry& windows, log::Logger& logger,
                     const std::function<void(const std::string&)>& announce) {
    HostWindow* companion = windows.find(window_label::kCompanion);
    if (companion == nullptr) {
        logger.error(kTarget, "[WINDOW] Companion window is missing");
        return;
    }
    const auto visible = companion->isVisible();
    // A failed visibility query counts as hidden, so the toggle then tries to show the companion
    // rather than hide it.
    const bool hide = visible.ok() && visible.value();
    const Status changed = hide ? companion->hide() : companion->show();
    if (!changed) {
        logger.error(kTarget, "[WINDOW] Could not toggle the companion: " + changed.error());
        return;
    }
    const std::string state = hide ? "hidden" : "shown";
    logger.info(kTarget, "[WINDOW] Companion " + state);
    // Reached only after the change succeeded, so listeners are not told of a state that was
    // refused. `announce` must not be empty, since calling an empty std::function throws.
    announce(state);
}

} // namespace tiko::host
