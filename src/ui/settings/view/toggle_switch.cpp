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

// The track leaves a margin all round for the focus ring, which is drawn apart from it: a ring
// touching a track of nearly its own colour (the switch on) would not be seen.
constexpr double kRingMargin = 4;

QSize ToggleSwitch::sizeHint() const {
    return QSize(44 + 2 * int(kRingMargin), 24 + 2 * int(kRingMargin));
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(kRingMargin + 2, kRingMargin + 2, -kRingMargin - 2,
                                                 -kRingMargin - 2);
    const QColor fill = isChecked() ? onColor_ : offColor_;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? fill : fill.lighter(130));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const double knob = track.height() - 6;
    const double x = isChecked() ? track.right() - 3 - knob : track.left() + 3;
    painter.setBrush(knobColor_);
    painter.drawEllipse(QRectF(x, track.top() + 3, knob, knob));

    if (hasFocus()) {
        QPen focus(focusColor_);
        focus.setWidthF(2);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}

} // namespace tiko::ui::settings_view
