#include "host_app.h"

#include "app_paths.h"
#include "base/clock.h"
#include "host/app_identity.h"
#include "host/commands/all_commands.h"
#include "host/commands/command_dispatcher.h"
#include "host/commands/qt_task_runner.h"
#include "host/events/event_bus.h"
#include "host/events/event_names.h"
#include "host/logging/log_file.h"
#include "host/migration/legacy_carry_over.h"
#include "host/tray/tray_icon.h"
#include "host/update/test_endpoint.h"
#include "host/update/version_check_helper.h"
#include "host/windows/companion_window.h"
#include "host/windows/qt_window_registry.h"
#include "host/windows/settings_window.h"
#include "host/windows/window_routines.h"
#include "launch_at_login_factory.h"
#include "page_log_forwarder.h"
#include "process_control.h"
#include "reduced_motion.h"
#include "secret_protector_factory.h"
#include "setup_hook.h"
#include "single_instance.h"
#include "ui/companion/view/qt_companion_page.h"
#include "ui/settings/view/qt_settings_page.h"

#ifdef _WIN32
#include "host/platform/windows/win_input_idle.h"
#else
#include "host/platform/linux/x11/x11_input_idle.h"
#endif

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

namespace tiko::host {
namespace {

// The version check asks the project's site, unless TIKO_MER_VERSION_ENDPOINT names a loopback
// server (README, "Start-up options"). Each check runs in a helper copy of the program, which
// reads the same variable.
update::VersionCheckOptions versionCheckOptions(log::Logger& logger) {
    return update::versionCheckOptionsFromEnvironment([&logger](const std::string& why) {
        logger.warn(log::target::kRoot,
                    std::string("[APP] Ignoring ") + update::kVersionEndpointVariable + ": " + why);
    });
}

// A running copy that takes no hand-over (stopped, or hung) must not get a second copy beside
// it, which would share its database and its tray; the user is told which process to end.
std::string unansweredStartMessage(const std::filesystem::path& instanceDir) {
    const auto holder = instanceLockHolder(instanceDir);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(SingleInstance::kAnswerTime).count();
    return std::string(identity::kProductName) + " is already running" +
           (holder ? " (process " + std::to_string(*holder) + ")" : std::string()) +
           " but did not answer within " + std::to_string(seconds) +
           " s; not starting a second copy";
}

} // namespace

int runHost(QApplication& app) {
    const AppPaths paths = resolveAppPaths();

    // The single-instance check comes before anything else: a second copy hands over and ends
    // without touching the log, the data folder or any window.
    SingleInstance guard(paths.instanceDir);
    const auto started = guard.start(app.arguments(), QDir::currentPath());
    if (started.ok() && started.value() == SingleInstance::Outcome::HandedOver) {
        return 0;
    }
    if (started.ok() && started.value() == SingleInstance::Outcome::Unanswered) {
        std::fprintf(stderr, "%s\n", unansweredStartMessage(paths.instanceDir).c_str());
        return 1;
    }

    SystemClock clock;
    log::FileLogger logger(paths.logFile, clock);
    logger.open();
    if (!started) {
        logger.warn(log::target::kRoot,
                    "[APP] Could not guard against a second copy: " + started.error());
    }

    // The database lives in the application data folder; make sure it exists before any page
    // opens it, and that it and the state folder are this user's alone.
    if (Status made = makeAppFoldersPrivate(paths); !made) {
        logger.error(log::target::kRoot,
                     "[APP] Couldn't make the app folders private: " + made.error());
    }

    // Switched on and off by the settings page.
    const auto launchAtLogin = makeLaunchAtLogin(paths);

    QtTaskRunner tasks;
    EventBus bus(tasks);
    CommandDispatcher commands(tasks);

    CompanionWindow companionWindow;
    PageLogForwarder settingsLog(logger, "tiko_mer_ui::settings");
    QtWindowRegistry windows(&companionWindow, [&] {
        auto* window = new SettingsWindow();
        // The page lives as long as its window: a child object, deleted with it.
        auto* page = new ui::settings_view::QtSettingsPage(
            window, commands, bus, paths.appData, settingsLog, clock, systemPrefersReducedMotion);
        page->start();
        return window;
    });
    QObject::connect(&companionWindow, &CompanionWindow::shown, &companionWindow, [&windows] {
        // Some window managers read the hints only once the window is mapped.
        QTimer::singleShot(0, [&windows] { windows.companion().reassertHints(); });
    });
    QObject::connect(&companionWindow, &CompanionWindow::closeRequested, &app,
                     [] { QCoreApplication::exit(0); });

    QtProcessControl process(&guard, logger);
    TrayActionEmitter trayActions(
        [&bus](const std::string& action) { return bus.emit(events::kTray, action); }, logger);
    TrayMenuHandler trayHandler(windows, trayActions, process, logger);
    TrayIcon tray(trayHandler, logger);

    const auto secretProtector = makeSecretProtector(paths);
    CommandEnvironment environment;
    environment.host.openSettings = [&windows, &logger] {
        return openSettingsWindow(windows, logger);
    };
    environment.host.launchAtLogin = launchAtLogin.get();
    environment.host.process = &process;
    environment.host.logger = &logger;
    environment.host.showNotification = [&tray](const std::string& title,
                                                const std::string& message) {
        return tray.showNotification(title, message);
    };
    environment.ai = ai::AiCommandContext{paths.appData, secretProtector.get(), {}, &logger};
    environment.avatars = avatars::AvatarCommandContext{paths.appData, &logger};
    environment.update = versionCheckOptions(logger);
    update::VersionCheckHelper helper;
    helper.program = QCoreApplication::applicationFilePath().toStdString();
    environment.checkForUpdate = [helper](const update::VersionCheckOptions& options) {
        return update::checkInHelperProcess(helper, options);
    };
    registerAllCommands(commands, environment);

    QObject::connect(&guard, &SingleInstance::secondStart, &app, [&windows, &logger] {
        logger.info(log::target::kRoot,
                    "[APP] Already running; surfacing settings instead of starting again");
        (void)openSettingsWindow(windows, logger);
    });

    SetupSteps steps;
    steps.carryOverLegacyData = [&paths, &logger] {
        migration::runLegacyCarryOver(paths.appData, logger);
    };
    steps.installTray = [&tray] { return tray.install(); };
    if (auto s = runSetupHook(windows, logger, steps); !s) {
        std::fprintf(stderr, "%s\n", setupFailureMessage(s.error()).c_str());
        return 1;
    }

    PageLogForwarder companionLog(logger, "tiko_mer_ui::companion");
#ifdef _WIN32
    auto systemIdle = std::make_unique<platform::windows::WinInputIdle>();
#else
    auto systemIdle = std::make_unique<platform::x11::X11InputIdle>();
#endif
    ui::QtCompanionPage companionPage(&companionWindow, commands, bus, paths.appData, companionLog,
                                      clock, std::move(systemIdle));
    // The page boots once the event loop runs, after the set-up hook has returned.
    QTimer::singleShot(0, &app, [&companionPage] { companionPage.start(); });

    const int status = app.exec();
    tasks.waitForBackgroundWork();
    return status;
}

} // namespace tiko::host
