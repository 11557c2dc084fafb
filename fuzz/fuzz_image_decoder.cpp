// Pictures from users (imported avatars and pose packs): the first byte picks whether a frame
// size is asked for, the rest is the file. Whatever the file claims, the decoded picture stays
// inside the side limit (or is exactly the size asked for) and is premultiplied ARGB32.

#include "fuzz_support.h"
#include "ui/shared/characters/image_decoder.h"

#include <QBuffer>
#include <QCoreApplication>

using namespace tiko;
using namespace tiko::ui;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Image format plugins are found through the application's library paths.
    static QCoreApplication app(*argc, *argv);
    // Decoders warn about every broken file; millions of those lines would only fill the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QSize target =
        (data[0] & 1) != 0 ? QSize(1 + (data[0] >> 1), 1 + (data[0] >> 2)) : QSize();
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ImageLimits limits;
    try {
        const auto image = decodeLimitedImage(buffer, target, limits);
        if (image.ok()) {
            const QSize got = image.value().size();
            if (target.isValid()) {
                fuzz::check(got == target, "decoded to the size asked for");
            } else {
                fuzz::check(got.width() <= limits.maxSide && got.height() <= limits.maxSide,
                            "within the side limit",
                            std::to_string(got.width()) + "x" + std::to_string(got.height()));
            }
            fuzz::check(image.value().format() == QImage::Format_ARGB32_Premultiplied,
                        "premultiplied ARGB32");
        }
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped", e.what());
    }
    return 0;
}
