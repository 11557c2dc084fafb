/*
 * Paints a checkable button as a rounded track with a round knob, taking every size from the
 * widget's current rectangle. Checked state picks the track colour and the knob's side, and the
 * click and key handling comes from QAbstractButton.
 */
#include "toggle_switch.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tiko::ui::settings_view {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return QSize(44, 24);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QColor fill = isChecked() ? onColor_ : offColor_;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? fill : fill.lighter(130));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    // The knob keeps 3 px clear of the track. At the 44x24 hint the track is 40x20 from (2, 2), so
    // the knob is 14 wide with its left edge at 5 when off and 25 when on.
    const double knob = track.height() - 6;
    const double x = isChecked() ? track.right() - 3 - knob : track.left() + 3;
    painter.setBrush(knobColor_);
    painter.drawEllipse(QRectF(x, track.top() + 3, knob, knob));

    if (hasFocus()) {
        QPen focus(focusColor_);
        focus.setWidthF(1.5);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        // The inset is half the 1.5 px pen, so the whole stroke stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), height() / 2.0,
                                height() / 2.0);
    }
}

} // namespace tiko::ui::settings_view
