/*
 * Shows or hides a pill button as the notice's availability changes, and animates a dot on it
 * while it is shown. The notice's callback only sets visibility; the show and hide events that
 * follow start and stop the animation, whose value paintEvent turns into a fading ring. A click
 * goes back to the notice, which must therefore outlive the link.
 */
#include "update_link.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tiko::ui::settings_view {
namespace {

constexpr double kDotRadius = 3.5;
constexpr double kDotCentreX = 14;
constexpr int kPillHeight = 28;

} // namespace

UpdateLink::UpdateLink(UpdateNotice& notice, std::function<bool()> reducedMotion, QWidget* parent)
    : QPushButton(QStringLiteral("Update available!"), parent)
    , notice_(notice)
    , reducedMotion_(std::move(reducedMotion))
    , pulse_(new QVariantAnimation(this)) {
    setProperty("role", "update");
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setFixedHeight(kPillHeight);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    pulse_->setStartValue(0.0);
    pulse_->setEndValue(1.0);
    pulse_->setDuration(kPulseMs);
    pulse_->setEasingCurve(QEasingCurve::OutCubic);
    // Loops without end, so hideEvent has to stop it.
    pulse_->setLoopCount(-1);
    // Each tick repaints just the square around the dot, not the whole button with its text.
    connect(pulse_, &QVariantAnimation::valueChanged, this,
            [this] { update(dotArea().toAlignedRect()); });
    connect(this, &QPushButton::clicked, this, [this] { notice_.openUpdatePage(); });
    unsubscribe_ = notice_.subscribe([this] { setVisible(notice_.available()); });
    setVisible(notice_.available());
}

UpdateLink::~UpdateLink() {
    // The callback holds `this`, so it has to be gone before the link is.
    unsubscribe_();
}

bool UpdateLink::pulsing() const {
    return pulse_->state() == QAbstractAnimation::Running;
}

void UpdateLink::showEvent(QShowEvent* event) {
    QPushButton::showEvent(event);
    // Shown while the window is minimized (an answer that came meanwhile), it waits for the
    // window to come back, which shows it again.
    if (!window()->isMinimized() && !(reducedMotion_ && reducedMotion_())) {
        pulse_->start();
    }
}

void UpdateLink::hideEvent(QHideEvent* event) {
    QPushButton::hideEvent(event);
    pulse_->stop();
}

QRectF UpdateLink::dotArea() const {
    // The extra 1 leaves room for antialiased edges. The reach is 3.5 * 2.4 + 1 = 9.4, a square
    // 18.8 wide around the dot's centre; a ring drawn larger than this would leave traces between
    // ticks.
    const double reach = kDotRadius * kPulseGrowth + 1;
    return QRectF(kDotCentreX - reach, height() / 2.0 - reach, 2 * reach, 2 * reach);
}

void UpdateLink::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(kDotCentreX, height() / 2.0);
    if (pulse_->state() != QAbstractAnimation::Stopped) {
        const double phase = pulse_->currentValue().toDouble();
        QColor ring = dotColor_;
        // Halfway through the phase the ring has alpha 0.3 and radius 3.5 * 1.7 = 5.95; at the end
        // it is fully transparent at radius 8.4, so the jump back to the start is not seen.
        ring.setAlphaF(static_cast<float>(0.6 * (1 - phase)));
        painter.setBrush(ring);
        const double radius = kDotRadius * (1 + (kPulseGrowth - 1) * phase);
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setBrush(dotColor_);
    painter.drawEllipse(centre, kDotRadius, kDotRadius);
}

} // namespace tiko::ui::settings_view
