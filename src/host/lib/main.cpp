#include "host/app_identity.h"
#include "host/platform/webview_tuning.h"
#include "host_app.h"

#include <QApplication>

int main(int argc, char** argv) {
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
