/*
 * Filters the events of the whole application and paints a chevron over each combo box inside one
 * root widget. Other events and widgets pass through; for a matching paint event the box is drawn
 * first, the chevron second, and the event ends there.
 */
#include "combo_arrows.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace tiko::ui::settings_view {

ComboArrows::ComboArrows(QWidget* root)
    : QObject(root)
    , root_(root) {
    qApp->installEventFilter(this);
}

bool ComboArrows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint) {
        return false;
    }
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (combo == nullptr || !root_->isAncestorOf(combo)) {
        return false;
    }
    // The choice draws itself first (filters see an event before its receiver does), then the
    // arrow goes on top.
    static_cast<QObject*>(combo)->event(event);
    QPainter painter(combo);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette::ColorGroup group = combo->isEnabled() ? QPalette::Active : QPalette::Disabled;
    QPen pen(combo->palette().color(group, QPalette::Text));
    pen.setWidthF(1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // Centres the chevron in the strip of kWidth pixels, shifted 2 to the left: a box 126 wide and
    // 30 high gives (111, 15).
    const QPointF centre(combo->width() - kWidth / 2.0 - 2, combo->height() / 2.0);
    QPainterPath chevron;
    chevron.moveTo(centre + QPointF(-4, -2));
    chevron.lineTo(centre + QPointF(0, 2));
    chevron.lineTo(centre + QPointF(4, -2));
    painter.drawPath(chevron);
    // Ends the event here; passing it on would let the box paint again over the chevron.
    return true;
}

} // namespace tiko::ui::settings_view
