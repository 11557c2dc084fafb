#pragma once

#include "base/result.h"
#include "ui/shared/characters/frame_url.h"
#include "ui/shared/characters/image_decoder.h"

#include <QImage>
#include <QSize>
#include <string>

namespace tiko::ui {

// Reads a frame by its URL: built-in frames from the embedded resources, user frames from
// files below the allowed folders only, every picture decoded under the image limits.
class FrameReader {
public:
    virtual ~FrameReader() = default;
    virtual Result<QImage> read(const std::string& url, QSize targetSize) = 0;
};

class PackFrameReader final : public FrameReader {
public:
    explicit PackFrameReader(AssetScope scope, ImageLimits limits = {})
        : scope_(std::move(scope))
        , limits_(limits) {}

    Result<QImage> read(const std::string& url, QSize targetSize) override;

private:
    AssetScope scope_;
    ImageLimits limits_;
};

} // namespace tiko::ui
