/*
 * Builds the settings window with its title, minimum size and a starting place centred on the
 * primary screen.
 */
#include "settings_window.h"

#include "host/app_identity.h"

#include <QGuiApplication>
#include <QScreen>

namespace tiko::host {

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(QString::fromUtf8(identity::kSettingsWindowTitle));
    // Closing deletes the widget, so it must be heap-allocated and pointers to it need a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

} // namespace tiko::host
