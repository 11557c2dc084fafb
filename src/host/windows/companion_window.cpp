/*
 * Sets up a transparent overlay that starts centred on the primary screen and turns its show and
 * close events into signals, so that other code decides what follows from them.
 */
#include "companion_window.h"

#include "host/app_identity.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace tiko::host {

CompanionWindow::CompanionWindow(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setWindowTitle(QString::fromUtf8(identity::kProductName));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AcceptDrops);
    setFocusPolicy(Qt::NoFocus);
    resize(kInitialSize, kInitialSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Subtracting half the size, 48 pixels each way, puts the middle of the window on the
        // centre instead of its corner.
        move(area.center() - QPoint(kInitialSize / 2, kInitialSize / 2));
    }
}

void CompanionWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode overwrites the pixels, alpha included; with the default blending a transparent
    // fill would leave the old contents in place.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
}

void CompanionWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Q_EMIT shown();
}

void CompanionWindow::closeEvent(QCloseEvent* event) {
    // The overlay lives for the whole run; a close request from the platform ends the program.
    event->ignore();
    Q_EMIT closeRequested();
}

} // namespace tiko::host
