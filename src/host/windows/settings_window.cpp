#include "settings_window.h"

#include "host/app_identity.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QMargins>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

namespace tiko::host {

namespace {

// Room kept for the frame before the window manager has told its real size: a title bar
// above, thin borders elsewhere (window managers that draw the frame at the screen's pixel
// size make it no larger than this at any scale).
constexpr QMargins kFrameAllowance(8, 32, 8, 8);

} // namespace

SettingsWindowFit fitSettingsWindow(const QRect& area) {
    const QRect room = area.marginsRemoved(kFrameAllowance);
    const QSize limit(std::max(1, room.width()), std::max(1, room.height()));
    const QSize size = QSize(SettingsWindow::kWidth, SettingsWindow::kHeight).boundedTo(limit);
    const QSize minimum =
        QSize(SettingsWindow::kMinWidth, SettingsWindow::kMinHeight).boundedTo(limit);
    const QPoint topLeft(room.left() + (room.width() - size.width()) / 2,
                         room.top() + (room.height() - size.height()) / 2);
    return {QRect(topLeft, size), minimum};
}

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(QString::fromUtf8(identity::kSettingsWindowTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr
                           ? screen->availableGeometry()
                           : QRect(0, 0, kWidth, kHeight).marginsAdded(kFrameAllowance);
    const SettingsWindowFit fit = fitSettingsWindow(area);
    setMinimumSize(fit.minimum);
    setGeometry(fit.geometry);

    // Window shortcuts yield to the widget with the keyboard: a field that uses Escape itself
    // (to clear its text, say) takes it first, and an open drop-down list closes on its own.
    // The platform's own close keys usually hold Ctrl+W already; one key bound twice would be
    // ambiguous and do nothing.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        if (!keys.contains(key)) {
            keys.append(key);
        }
    }
    auto* shortcut = new QShortcut(this);
    shortcut->setKeys(keys);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
}

} // namespace tiko::host
