#include "overlay_view.h"

#include "qt_page_ports.h"
#include "ui/companion/animation/character_sprite.h"
#include "ui/companion/layout/bubble_style.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace tiko::ui {
namespace {

QColor rgb(const int (&c)[3], double alpha = 1.0) {
    QColor color(c[0], c[1], c[2]);
    color.setAlphaF(alpha);
    return color;
}

} // namespace

QStringList bubbleLines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last line takes whatever is left, shortened to fit.
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

OverlayView::OverlayView(QWidget* overlay, CompanionRuntime& runtime, const FrameCache& frames)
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
        update();
    });
    show();
}

OverlayView::~OverlayView() {
    if (unsubscribe_) {
        unsubscribe_();
    }
}

Point OverlayView::toDesktop(const QPointF& globalQt) const {
    return runtime_.displays().physicalToLogical(qtToPhysical(globalQt));
}

bool OverlayView::overHitbox(Point p) const {
    const Rect box = runtime_.hitbox();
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
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const CompanionScene& scene = runtime_.scene();
    const CharacterManifest& manifest = runtime_.manifest();
    for (const auto* character : {&scene.partner, &scene.main}) {
        if (!*character || (*character)->frameUrl.empty()) {
            continue;
        }
        const CharacterScene& c = **character;
        const auto geometry =
            spriteGeometry(manifest, c.renderScale, QPointF(c.topLeft.x, c.topLeft.y), c.direction,
                           c.sourceFacing);
        drawSprite(painter, geometry, frames_.get(c.frameUrl), false);
    }
    if (scene.debugHitbox) {
        const Rect& h = *scene.debugHitbox;
        const QRectF box(h.x, h.y, h.width, h.height);
        painter.fillRect(box, QColor(255, 64, 128, int(255 * 0.12)));
        painter.setPen(QPen(QColor(255, 64, 128, int(255 * 0.9)), 1));
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (scene.bubble) {
        drawBubble(painter, *scene.bubble);
    }
}

void OverlayView::drawBubble(QPainter& painter, const BubbleScene& bubble) {
    using S = BubbleStyle;
    const BubbleGeometry& g = bubble.geometry;
    const QRectF body(g.area.x, g.area.y, g.area.width, g.bodyBottom - g.area.y);
    const QColor fill(255, 255, 255, 245);
    const QColor border = rgb(S::kBorderRgb, S::kBorderOpacity);

    // A soft shadow under the body and the tail.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(
            body.translated(0, S::kBodyShadow[1] * i / 3.0).adjusted(-i, -i, i, i),
            S::kCornerRadius + i, S::kCornerRadius + i);
        painter.fillPath(shadow, QColor(0, 0, 0, int(255 * S::kBodyShadow[3] / 6)));
    }
    painter.setPen(QPen(border, S::kBorderWidth));
    painter.setBrush(fill);
    for (const TailDot& dot : g.tail) {
        painter.drawEllipse(QRectF(dot.centreX - dot.diameter / 2, dot.bottom - dot.diameter,
                                   dot.diameter, dot.diameter));
    }
    painter.drawRoundedRect(body, S::kCornerRadius, S::kCornerRadius);

    QFont font = painter.font();
    font.setPixelSize(int(S::kFontPx));
    painter.setFont(font);
    painter.setPen(rgb(S::kTextRgb));
    const double lineHeight = S::kFontPx * S::kLineHeight;
    const QRectF textArea = body.adjusted(S::kPaddingHorizontal, S::kPaddingVertical,
                                          -S::kPaddingHorizontal, -S::kPaddingVertical);
    const QStringList lines =
        bubbleLines(QString::fromStdString(bubble.text), font, textArea.width(), S::kMaxLines);
    double y = textArea.top() + (textArea.height() - lineHeight * lines.size()) / 2;
    for (const QString& line : lines) {
        // drawText with a plain string never interprets markup.
        painter.drawText(QRectF(textArea.left(), y, textArea.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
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
