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

// A GIF of one 1x1 frame on a logical screen of the given size: the reader announces 1x1, but
// the frame is decoded onto the whole screen.
QByteArray gifOnScreen(int width, int height) {
    const auto lo = [](int v) { return char(v & 0xFF); };
    const auto hi = [](int v) { return char((v >> 8) & 0xFF); };
    const char bytes[] = {'G', 'I', 'F', '8', '9', 'a', lo(width), hi(width), lo(height),
                          hi(height), char(0x80), 0, 0,
                          // two-colour global table
                          0, 0, 0, char(0xFF), char(0xFF), char(0xFF),
                          // image descriptor: 1x1 at the origin, then its LZW data
                          0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00,
                          // trailer
                          0x3B};
    return QByteArray(bytes, sizeof bytes);
}

TEST(ImageDecoder, GifLogicalScreenIsHeldToTheSideLimit) {
    const struct {
        int width;
        int height;
        std::string outcome;
    } cases[] = {
        {20000, 1000, "error Image is too large: 20000x1000"},
        {300, 40, "error Image is too large: 300x40"},
        {40, 257, "error Image is too large: 40x257"},
        {256, 40, "256x40"},
        {1, 1, "1x1"},
    };
    ImageLimits limits;
    limits.maxSide = 256;
    for (const auto& c : cases) {
        QByteArray bytes = gifOnScreen(c.width, c.height);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const auto image = decodeLimitedImage(buffer, {}, limits);
        const std::string outcome = image.ok() ? std::to_string(image.value().width()) + "x" +
                                                     std::to_string(image.value().height())
                                               : "error " + image.error();
        EXPECT_EQ(outcome, c.outcome);
    }
    // With the default limits, too.
    QByteArray wide = gifOnScreen(20000, 1000);
    QBuffer buffer(&wide);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(decodeLimitedImage(buffer, {}).ok());
}

} // namespace
