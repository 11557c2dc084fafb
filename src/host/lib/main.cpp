#include "host/app_identity.h"
#include "host/platform/webview_tuning.h"
#include "host/update/version_check_helper.h"
#include "host_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstring>
#include <optional>

namespace {

// The options the program starts itself with, for work it hands to a short-lived copy of
// itself; nothing when this is an ordinary start. These copies need no display, no window and
// no guard against a second copy.
std::optional<int> runInternalOption(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], tiko::update::kVersionCheckOption) == 0) {
        QCoreApplication app(argc, argv);
        return tiko::update::runVersionCheckHelper();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = runInternalOption(argc, argv)) {
        return *status;
    }
    tiko::platform::applyWebViewTuning();
#if defined(Q_OS_LINUX)
    // Placing and stacking the overlay needs X11; under Wayland it runs through XWayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(tiko::identity::kProductName));
    QApplication::setApplicationVersion(QString::fromUtf8(tiko::identity::kPackagedVersion));
    QApplication::setDesktopFileName(QString::fromUtf8(tiko::identity::kAppIdentifier));
    // Closing the settings window must never end the program; the overlay decides that.
    QApplication::setQuitOnLastWindowClosed(false);
    return tiko::host::runHost(app);
}
