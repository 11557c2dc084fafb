#include "app_icon.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace tiko::host {
namespace {

// Stands in when the embedded icon cannot be read, so the tray is never left without a picture.
QImage drawnIcon() {
    QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3b, 0x2a, 0x4f), 2));
    p.setBrush(QColor(0x8e, 0xd1, 0xc6));
    p.drawEllipse(QRectF(5, 7, 34, 32));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(13, 16, 8, 10));
    p.drawEllipse(QRectF(24, 16, 8, 10));
    p.setBrush(QColor(0x3b, 0x2a, 0x4f));
    p.drawEllipse(QRectF(16, 19, 4, 5));
    p.drawEllipse(QRectF(27, 19, 4, 5));
    return image.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

QImage appIconImage() {
    static const QImage image = [] {
        // Named as PNG without asking Qt to guess: guessing loads every image format plugin.
        QImageReader reader(QStringLiteral(":/icons/tiko-mer-44.png"), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage embedded = reader.read();
        return embedded.isNull() ? drawnIcon() : embedded;
    }();
    return image;
}

} // namespace tiko::host
