#pragma once

#include "bubble_announcer.h"
#include "ui/companion/animation/frame_cache.h"
#include "ui/companion/runtime/companion_runtime.h"

#include <QWidget>
#include <functional>

namespace tiko::ui {

// Draws the runtime's scenes into the overlay window (the characters, the speech bubble, the
// debug hitbox), tells screen readers what the bubble says, and hands pointer input on the
// character back to the runtime. It repaints only when a new scene arrives.
class OverlayView final : public QWidget {
    Q_OBJECT
public:
    OverlayView(QWidget* overlay, CompanionRuntime& runtime, FrameCache& frames);
    ~OverlayView() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Point toDesktop(const QPointF& globalQt) const;
    bool overHitbox(Point desktop) const;
    void updateCursorShape(Point desktop);
    void showFrames(const CompanionScene& scene);
    void announceBubble(const std::optional<BubbleScene>& bubble);

    CompanionRuntime& runtime_;
    FrameCache& frames_;
    BubbleAnnouncer announcer_{this};
    std::function<void()> unsubscribe_;
    bool pressed_ = false;
};

} // namespace tiko::ui
