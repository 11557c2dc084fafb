/*
 * Plays a fixed set of four pictures in a loop on a card with two captions. A repeating timer
 * owned by the card advances the frame index and showFrame() puts that frame, or a placeholder
 * text, into the label.
 */
#include "pose_preview_card.h"

#include "widget_parts.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

namespace {

constexpr int kPictureSide = 96;

} // namespace

PosePreviewCard::PosePreviewCard(const QString& label, const QString& motionKind,
                                 std::array<QPixmap, 4> frames, int framePeriodMs, QWidget* parent)
    : QFrame(parent)
    , frames_(std::move(frames))
    , picture_(plainLabel(this))
    , timer_(new QTimer(this)) {
    setProperty("role", "ruleCard");
    setAccessibleName(label);
    picture_->setFixedSize(kPictureSide, kPictureSide);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setProperty("role", "muted");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    column->addWidget(labelOf(label, "label", this));
    column->addWidget(labelOf(motionKind, "muted", this));
    connect(timer_, &QTimer::timeout, this, [this] {
        // Wraps after the last frame: 0, 1, 2, 3, then 0 again. At a period of 150 ms one loop
        // takes 600 ms.
        frame_ = (frame_ + 1) % int(frames_.size());
        showFrame();
    });
    timer_->start(framePeriodMs);
    // Shows frame 0 at once; otherwise the picture would stay blank for one period.
    showFrame();
}

void PosePreviewCard::showFrame() {
    const QPixmap& frame = frames_[std::size_t(frame_)];
    if (frame.isNull()) {
        picture_->setPixmap(QPixmap());
        picture_->setText(QStringLiteral("No data"));
    } else {
        // A QLabel keeps only the last of text and picture, so the text is emptied before the
        // picture is set, and the branch above goes the other way round.
        picture_->setText(QString());
        picture_->setPixmap(frame);
    }
}

} // namespace tiko::ui::settings_view
