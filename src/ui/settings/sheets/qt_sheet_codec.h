#pragma once

#include "ui/settings/sheets/sheet_codec.h"
#include "ui/shared/characters/image_decoder.h"

namespace tiko::ui::sheets {

// Decodes PNG, GIF, WebP and JPEG sheets within the image limits (the declared size is checked
// before any pixel is decoded) and writes cells as PNG. Safe on a worker thread.
class QtSheetCodec final : public SheetCodec {
public:
    explicit QtSheetCodec(ImageLimits limits = {})
        : limits_(limits) {}
    Result<RgbaImage> decode(std::string_view fileBytes) const override;
    Result<std::string> encodePngBase64(const RgbaImage& cell) const override;

private:
    ImageLimits limits_;
};

} // namespace tiko::ui::sheets
