#pragma once

#include "base/result.h"
#include "ui/settings/sheets/rgba_image.h"

#include <string>
#include <string_view>

namespace tiko::ui::sheets {

// Turns file bytes into pixels and a cell into a PNG. The slicer calls it from its worker
// thread, so an implementation must not touch the page.
class SheetCodec {
public:
    virtual ~SheetCodec() = default;
    // The error is the decoder's reason, shown after "That file could not be read as an image."
    virtual Result<RgbaImage> decode(std::string_view fileBytes) const = 0;
    // The PNG file in standard Base64.
    virtual Result<std::string> encodePngBase64(const RgbaImage& cell) const = 0;
};

} // namespace tiko::ui::sheets
