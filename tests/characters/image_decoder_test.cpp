#include "ui/shared/characters/image_decoder.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace tiko::ui;

namespace {

QByteArray encoded(const char* format) {
    QImage img(16, 12, QImage::Format_ARGB32);
    img.fill(QColor(200, 40, 40, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buffer, format)) << format;
    return bytes;
}

// PNG content takes a short way to the PNG decoder; every other format is still recognised by
// its content, and a cut-off PNG still fails.
TEST(ImageDecoder, RecognisesTheFormatByContent) {
    for (const char* format : {"PNG", "BMP", "JPEG"}) {
        QByteArray bytes = encoded(format);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const auto image = decodeLimitedImage(buffer, QSize(8, 6));
        ASSERT_TRUE(image.ok()) << format << ": " << image.error();
        EXPECT_EQ(image.value().size(), QSize(8, 6)) << format;
        EXPECT_EQ(image.value().format(), QImage::Format_ARGB32_Premultiplied) << format;
        EXPECT_GT(qRed(image.value().pixel(4, 3)), 150) << format;
    }

    QByteArray broken = encoded("PNG").left(40);
    QBuffer buffer(&broken);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(decodeLimitedImage(buffer, {}).ok());
}

} // namespace
