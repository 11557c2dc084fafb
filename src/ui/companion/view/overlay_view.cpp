/*
 * Each scene from the runtime resizes the widget, readies the frames it names, passes the bubble
 * to the announcer and asks for a repaint, in that order; painting then reads the runtime's
 * current scene instead of a stored copy. Pointer events travel the other way: global Qt positions
 * become logical desktop points, are tested against the runtime's hitbox and are handed on. A left
 * press on the hitbox sets pressed_, and from then on moves and the left release reach the runtime
 * even outside the hitbox.
 */
#include "overlay_view.h"

#include "overlay_painter.h"
#include "qt_page_ports.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tiko::ui {

OverlayView::OverlayView(QWidget* overlay, CompanionRuntime& runtime, FrameCache& frames)
    : QWidget(overlay)
    , runtime_(runtime)
    , frames_(frames) {
    setMouseTracking(true);
    setGeometry(overlay->rect());
    unsubscribe_ = runtime_.subscribeScene([this](const CompanionScene& scene) {
        const QSize size(int(std::lround(scene.windowSize.width)),
                         int(std::lround(scene.windowSize.height)));
        if (size != this->size()) {
            resize(size);
        }
        showFrames(scene);
        announceBubble(scene.bubble);
        update();
    });
    // Readies the scene that already exists, so the first paint does not depend on another scene
    // arriving.
    showFrames(runtime_.scene());
    show();
}

// A clip that comes on screen has its frames made drawable in the same frame step that chose
// it, before anything paints.
void OverlayView::showFrames(const CompanionScene& scene) {
    frames_.show({scene.main ? scene.main->frameUrl : std::string(),
                  scene.partner ? scene.partner->frameUrl : std::string()});
}

OverlayView::~OverlayView() {
    // The scene callback captures this view, so it has to be gone before the members it uses are
    // destroyed.
    if (unsubscribe_) {
        unsubscribe_();
    }
}

Point OverlayView::toDesktop(const QPointF& globalQt) const {
    return runtime_.displays().physicalToLogical(qtToPhysical(globalQt));
}

bool OverlayView::overHitbox(Point p) const {
    const Rect box = runtime_.hitbox();
    // The top edge is inside and the bottom edge is not: y 10 with height 20 takes 10 but not 30.
    // An empty box matches nothing.
    return box.width > 0 && p.x >= box.x && p.x < box.right() && p.y >= box.y &&
           p.y < box.y + box.height;
}

void OverlayView::updateCursorShape(Point desktop) {
    if (pressed_) {
        setCursor(Qt::ClosedHandCursor);
    } else if (overHitbox(desktop)) {
        setCursor(Qt::OpenHandCursor);
    } else {
        unsetCursor();
    }
}

void OverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode replaces the old pixels with transparent ones; blending transparent over them
    // would leave the previous scene visible.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintScene(
        painter, runtime_.scene(), runtime_.manifest(),
        [this](const std::string& url) { return frames_.get(url); }, runtime_.duo().manifest());
}

void OverlayView::announceBubble(const std::optional<BubbleScene>& bubble) {
    if (!bubble) {
        announcer_.update(std::nullopt, {});
        return;
    }
    const Rect& a = bubble->geometry.area;
    // Rounds outward so the whole bubble is covered: x 10.4 with width 20.2 becomes 10 to 31, a
    // width of 21.
    announcer_.update(bubble->text, QRectF(a.x, a.y, a.width, a.height).toAlignedRect());
}

void OverlayView::mousePressEvent(QMouseEvent* event) {
    const Point p = toDesktop(event->globalPosition());
    if (event->button() == Qt::LeftButton && overHitbox(p)) {
        pressed_ = true;
        runtime_.pointerDown(0, p);
    }
    updateCursorShape(p);
}

void OverlayView::mouseMoveEvent(QMouseEvent* event) {
    const Point p = toDesktop(event->globalPosition());
    if (pressed_) {
        runtime_.pointerMove(p);
    }
    updateCursorShape(p);
}

void OverlayView::mouseReleaseEvent(QMouseEvent* event) {
    const Point p = toDesktop(event->globalPosition());
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        runtime_.pointerUp(p);
    }
    updateCursorShape(p);
}

void OverlayView::contextMenuEvent(QContextMenuEvent* event) {
    const Point p = toDesktop(event->globalPos());
    if (overHitbox(p)) {
        runtime_.contextMenu(p);
    }
}

} // namespace tiko::ui
