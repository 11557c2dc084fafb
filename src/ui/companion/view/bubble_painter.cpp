/*
 * Wraps the bubble's text and paints the whole bubble with QPainter. drawBubble works from back to
 * front (shadow, tail dots, body, text) and gets its lines from bubbleLines, passing the same font
 * and width it then draws with, so the measured breaks match the picture.
 */
#include "bubble_painter.h"

#include "ui/companion/layout/bubble_style.h"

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
        // This call fills the line with text, so the start and length read below are valid only
        // after it.
        line.setLineWidth(width);
        // With maxLines 3 this holds once two lines are stored, so the third takes all remaining
        // text.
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

void drawBubble(QPainter& painter, const BubbleScene& bubble) {
    using S = BubbleStyle;
    const BubbleGeometry& g = bubble.geometry;
    const QRectF body(g.area.x, g.area.y, g.area.width, g.bodyBottom - g.area.y);
    const QColor fill(255, 255, 255, 245);
    const QColor border = rgb(S::kBorderRgb, S::kBorderOpacity);

    // A soft shadow under the body and the tail.
    for (int i = 3; i >= 1; --i) {
        // Each pass adds a sixth of the shadow's opacity. Pass 3 grows the body by 3 px per side
        // at the full downward shift, pass 1 by 1 px at a third of it, so the overlap is darkest
        // near the body.
        QPainterPath shadow;
        shadow.addRoundedRect(
            body.translated(0, S::kBodyShadow[1] * i / 3.0).adjusted(-i, -i, i, i),
            S::kCornerRadius + i, S::kCornerRadius + i);
        painter.fillPath(shadow, QColor(0, 0, 0, int(255 * S::kBodyShadow[3] / 6)));
    }
    painter.setPen(QPen(border, S::kBorderWidth));
    painter.setBrush(fill);
    for (const TailDot& dot : g.tail) {
        // A dot with centreX 50, bottom 100 and diameter 8 fills the square from (46, 92) to (54,
        // 100).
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
    // Centres the block of lines: two lines of 20 px in a 60 px area start 10 px below its top.
    double y = textArea.top() + (textArea.height() - lineHeight * lines.size()) / 2;
    for (const QString& line : lines) {
        // drawText with a plain string never interprets markup.
        painter.drawText(QRectF(textArea.left(), y, textArea.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

} // namespace tiko::ui
