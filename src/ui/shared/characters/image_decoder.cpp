#include "ui/shared/characters/image_decoder.h"

#include <QFile>
#include <QImageReader>
#include <optional>

namespace tiko::ui {
namespace {

bool tooLarge(QSize size, const ImageLimits& limits) {
    return size.width() > limits.maxSide || size.height() > limits.maxSide;
}

Result<QImage> tooLargeFailure(QSize size) {
    return Result<QImage>::failure("Image is too large: " + std::to_string(size.width()) + "x" +
                                   std::to_string(size.height()));
}

// A GIF's reader announces the size of its first frame, but every frame is drawn onto the
// logical screen (bytes 6 to 9, little-endian), which a 46-byte file can make 20000 wide.
std::optional<QSize> gifLogicalScreen(QIODevice& device) {
    const QByteArray head = device.peek(10);
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a"))) {
        return std::nullopt;
    }
    const auto le16 = [&head](int at) {
        return int(static_cast<unsigned char>(head[at])) |
               int(static_cast<unsigned char>(head[at + 1])) << 8;
    };
    return QSize(le16(6), le16(8));
}

// Decodes within the limits; the picture comes in the decoder's own format.
Result<QImage> decodeBounded(QIODevice& device, QSize targetSize, const ImageLimits& limits) {
    QImageReader reader(&device);
    // Before its own PNG decoder Qt asks every image format plugin whether it reads the format,
    // which loads all of them with their libraries (about 1.4 MB resident) although character
    // frames are PNG. Content that starts with the PNG signature goes straight to that decoder;
    // anything else is still recognised as before.
    static const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (device.peek(kPngSignature.size()) == kPngSignature) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    }
    reader.setAllocationLimit(limits.allocationLimitMb);
    if (const auto screen = gifLogicalScreen(device); screen && tooLarge(*screen, limits)) {
        return tooLargeFailure(*screen);
    }
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty()) {
        return Result<QImage>::failure("Image size could not be read: " +
                                       reader.errorString().toStdString());
    }
    if (tooLarge(declared, limits)) {
        return tooLargeFailure(declared);
    }
    if (targetSize.isValid() && !targetSize.isEmpty() && targetSize != declared) {
        reader.setScaledSize(targetSize);
    }
    QImage image;
    if (!reader.read(&image)) {
        return Result<QImage>::failure("Image could not be decoded: " +
                                       reader.errorString().toStdString());
    }
    // The announced size is only the format's word for it; hold the decoded image to the
    // limit too (unless it is the size that was asked for).
    if (tooLarge(image.size(), limits) && image.size() != targetSize) {
        return tooLargeFailure(image.size());
    }
    if (targetSize.isValid() && !targetSize.isEmpty() && image.size() != targetSize) {
        image = image.scaled(targetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace

Result<QImage> decodeLimitedImage(QIODevice& device, QSize targetSize, const ImageLimits& limits) {
    Result<QImage> image = decodeBounded(device, targetSize, limits);
    if (!image) {
        return image;
    }
    return image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Result<QImage> decodeLimitedImageRgba(QIODevice& device, const ImageLimits& limits) {
    Result<QImage> image = decodeBounded(device, {}, limits);
    if (image) {
        // In place where the depth allows (32-bit formats), so a large sheet is not copied.
        image->convertTo(QImage::Format_RGBA8888);
    }
    return image;
}

Result<QImage> decodeLimitedImageFile(const std::string& path, QSize targetSize,
                                      const ImageLimits& limits) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<QImage>::failure("Could not open " + path + ": " +
                                       file.errorString().toStdString());
    }
    return decodeLimitedImage(file, targetSize, limits);
}

} // namespace tiko::ui
