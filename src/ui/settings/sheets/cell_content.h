#pragma once

#include "ui/settings/sheets/rgba_image.h"

#include <optional>

namespace tiko::ui::sheets {

// A box in cell pixels; right and bottom are exclusive.
struct ContentBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ContentBounds&) const = default;
};

// Fewer than 0.2% of the pixels are opaque.
bool isBlank(const RgbaImage& image);

// The box around the pixels with alpha at least 128, or none.
std::optional<ContentBounds> contentBox(const RgbaImage& image);

// The smallest box holding both.
ContentBounds unite(const ContentBounds& a, const ContentBounds& b);

} // namespace tiko::ui::sheets
