/*
 * Picks the way to a frame by the scheme of its URL: a qrc: address goes straight to the decoder,
 * while a file: address must first pass the AssetScope check; each refusal returns a failure.
 */
#include "ui/shared/characters/frame_reader.h"

namespace tiko::ui {

Result<QImage> PackFrameReader::read(const std::string& url, QSize targetSize) {
    if (const std::string resource = resourcePathOf(url); !resource.empty()) {
        return decodeLimitedImageFile(resource, targetSize, limits_);
    }
    const std::filesystem::path file = filePathOf(url);
    if (file.empty()) {
        return Result<QImage>::failure("Not a frame address: " + url);
    }
    if (!scope_.allows(file)) {
        return Result<QImage>::failure("Frame is outside the avatar folders: " + file.string());
    }
    return decodeLimitedImageFile(file.string(), targetSize, limits_);
}

} // namespace tiko::ui
