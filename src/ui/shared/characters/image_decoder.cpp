#include "ui/shared/characters/image_decoder.h"

#include <QFile>
#include <QImageReader>

namespace tiko::ui {

Result<QImage> decodeLimitedImage(QIODevice& device, QSize targetSize, const ImageLimits& limits) {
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
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty()) {
        return Result<QImage>::failure("Image size could not be read: " +
                                       reader.errorString().toStdString());
    }
    if (declared.width() > limits.maxSide || declared.height() > limits.maxSide) {
        return Result<QImage>::failure("Image is too large: " + std::to_string(declared.width()) +
                                       "x" + std::to_string(declared.height()));
    }
    if (targetSize.isValid() && !targetSize.isEmpty() && targetSize != declared) {
        reader.setScaledSize(targetSize);
    }
    QImage image;
    if (!reader.read(&image)) {
        return Result<QImage>::failure("Image could not be decoded: " +
                                       reader.errorString().toStdString());
    }
    if (targetSize.isValid() && !targetSize.isEmpty() && image.size() != targetSize) {
        image = image.scaled(targetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
