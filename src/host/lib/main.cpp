#include "command_line.h"
#include "host/app_identity.h"
#include "host/platform/webview_tuning.h"
#include "host/update/version_check_helper.h"
#include "host_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#if defined(Q_OS_LINUX)
#include "host/platform/linux/x11/x11_display_check.h"
#endif

namespace {

void printLine(std::FILE* stream, const std::string& text) {
    std::fprintf(stream, "%s: %s\n", tiko::identity::kExecutableName, text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    using tiko::host::CommandLineAction;
    const tiko::host::CommandLine line =
        tiko::host::parseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
    switch (line.action) {
    case CommandLineAction::ShowHelp:
        std::fputs(tiko::host::helpText().c_str(), stdout);
        return 0;
    case CommandLineAction::ShowVersion:
        std::fputs(tiko::host::versionText().c_str(), stdout);
        return 0;
    case CommandLineAction::Refuse:
        printLine(stderr, line.refusal + " (see '" + tiko::identity::kExecutableName + " --help')");
        return 2;
    case CommandLineAction::VersionCheck: {
        // A copy the program started for the check: no display, no window, no guard.
        QCoreApplication app(argc, argv);
        return tiko::update::runVersionCheckHelper();
    }
    case CommandLineAction::Run:
        break;
    }
    tiko::platform::applyWebViewTuning();
#if defined(Q_OS_LINUX)
    // Placing and stacking the overlay needs X11; under Wayland it runs through XWayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (const auto problem = tiko::platform::x11::displayProblem()) {
        printLine(stderr, *problem);
        return 1;
    }
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(tiko::identity::kProductName));
    QApplication::setApplicationVersion(QString::fromUtf8(tiko::identity::kPackagedVersion));
    QApplication::setDesktopFileName(QString::fromUtf8(tiko::identity::kAppIdentifier));
    // Closing the settings window must never end the program; the overlay decides that.
    QApplication::setQuitOnLastWindowClosed(false);
    return tiko::host::runHost(app);
}
