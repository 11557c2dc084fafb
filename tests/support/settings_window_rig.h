#pragma once

#include "host/commands/command_dispatcher.h"
#include "host/commands/qt_task_runner.h"
#include "host/events/event_bus.h"
#include "support/manual_clock.h"
#include "support/manual_task_runner.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "support/widget_keyboard.h"
#include "ui/settings/view/qt_settings_page.h"
#include "ui/settings/view/settings_style.h"

#include <QApplication>
#include <QWidget>

namespace tiko::test {

// The settings page as the host makes it, with the sections that have views of their own
// (reminders, alarms, AI), in `window` over a scratch data folder; no host command is there to
// answer. The window is the rig's own, or one given (which it does not own).
struct SettingsWindowRig {
    explicit SettingsWindowRig(QWidget* given = nullptr)
        : window(given != nullptr ? given : &own) {
        if (given == nullptr) {
            own.resize(760, 560);
        }
        opened = new ui::settings_view::QtSettingsPage(window, commands, bus, dir.path(), log,
                                                       clock, [] { return false; });
        window->show();
        opened->start();
        for (int i = 0;
             i < 200 && opened->page().phase() != ui::settings_page::SettingsPage::Phase::Ready;
             ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    QApplication& application = widgetTestApplication();
    ScratchDir dir;
    ManualTaskRunner tasks;
    host::EventBus bus{tasks};
    host::QtTaskRunner replies; // commands answer through the event loop, as in the window
    host::CommandDispatcher commands{replies};
    PageLogCapture log;
    ManualClock clock{1'800'000'000'000};
    QWidget own;
    QWidget* window;
    ui::settings_view::QtSettingsPage* opened = nullptr;
};

// Runs `draw(rig, dark)` over a window of its own with the system in light colours, then in
// dark ones, as the window follows the system's colours; the system's own come back after.
template <typename Draw>
void inEachPalette(Draw draw) {
    widgetTestApplication();
    const QPalette system = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(
            ui::settings_view::paletteOf(ui::settings_page::colorTokens(dark)));
        SettingsWindowRig rig;
        draw(rig, dark);
    }
    QApplication::setPalette(system);
}

} // namespace tiko::test
