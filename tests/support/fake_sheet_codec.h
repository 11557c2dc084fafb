#pragma once

#include "ui/settings/sheets/sheet_codec.h"

#include <atomic>
#include <functional>
#include <string>

namespace tiko::test {

// A codec without files: "decoding" hands out a prepared picture (or a failure), "encoding"
// names the cell's size, or fails when told to.
class FakeSheetCodec final : public ui::sheets::SheetCodec {
public:
    Result<ui::sheets::RgbaImage> decode(std::string_view) const override {
        if (onDecode) {
            onDecode();
        }
        if (!decodeError.empty()) {
            return Result<ui::sheets::RgbaImage>::failure(decodeError);
        }
        return picture;
    }
    Result<std::string> encodePngBase64(const ui::sheets::RgbaImage& cell) const override {
        ++encoded;
        if (failEncoding) {
            return Result<std::string>::failure("no encoder");
        }
        return std::to_string(cell.width) + "x" + std::to_string(cell.height);
    }

    ui::sheets::RgbaImage picture;
    std::string decodeError;
    bool failEncoding = false;
    std::function<void()> onDecode;
    mutable std::atomic<int> encoded{0};
};

} // namespace tiko::test
