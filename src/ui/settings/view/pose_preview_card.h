#pragma once

#include <QFrame>
#include <QPixmap>
#include <array>

class QLabel;
class QTimer;

namespace tiko::ui::settings_view {

// One pose of a sliced pose-pack sheet, playing its four frames in a loop: "No data" stands in
// for a frame that came out empty.
class PosePreviewCard final : public QFrame {
    Q_OBJECT
public:
    // A null pixmap is an empty frame.
    PosePreviewCard(const QString& label, const QString& motionKind, std::array<QPixmap, 4> frames,
                    int framePeriodMs, QWidget* parent);

    int frameShown() const { return frame_; }

private:
    void showFrame();

    std::array<QPixmap, 4> frames_;
    int frame_ = 0;
    QLabel* picture_;
    QTimer* timer_;
};

} // namespace tiko::ui::settings_view
