/*
 * Moves sheets and cells between encoded image bytes and RgbaImage by way of Qt. Decoding copies
 * the pixels out of Qt's image, while encoding lets Qt read the cell's own pixels and collects the
 * PNG in memory before turning it into Base64.
 */
#include "ui/settings/sheets/qt_sheet_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cstring>

namespace tiko::ui::sheets {

Result<RgbaImage> QtSheetCodec::decode(std::string_view fileBytes) const {
    // Reads the caller's bytes where they are; the buffer never writes to them.
    const QByteArray bytes =
        QByteArray::fromRawData(fileBytes.data(), static_cast<qsizetype>(fileBytes.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Result<QImage> decoded = decodeLimitedImageRgba(buffer, limits_);
    if (!decoded) {
        return Result<RgbaImage>::failure(decoded.error());
    }
    QImage image = std::move(decoded).value();
    RgbaImage out;
    out.width = image.width();
    out.height = image.height();
    // pixelCount multiplies the width and height, so both must be set before this.
    out.pixels.resize(out.pixelCount() * 4);
    const std::size_t lineBytes = std::size_t(out.width) * 4;
    // Copied line by line because a QImage may pad its lines, while RgbaImage rows follow each
    // other directly.
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.pixels.data() + std::size_t(y) * lineBytes, image.constScanLine(y),
                    lineBytes);
    }
    return out;
}

Result<std::string> QtSheetCodec::encodePngBase64(const RgbaImage& cell) const {
    // This image only borrows the cell's pixels, so the cell must stay alive and unchanged until
    // the write is done.
    const QImage image(cell.pixels.data(), cell.width, cell.height, cell.width * 4,
                       QImage::Format_RGBA8888);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (image.isNull() || !writer.write(image)) {
        return Result<std::string>::failure(writer.errorString().toStdString());
    }
    const QByteArray base64 = png.toBase64();
    return std::string(base64.constData(), std::size_t(base64.size()));
}

} // namespace tiko::ui::sheets
