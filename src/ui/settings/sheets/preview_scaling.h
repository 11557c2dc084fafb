#pragma once

#include "ui/settings/sheets/rgba_image.h"

namespace tiko::ui::sheets {

// The picture made small enough to fit a side × side square, keeping its proportions: each
// new pixel is the average of the block it covers, weighted by opacity so that transparent
// pixels lend no colour to the edges. A picture that fits already is returned as it is.
RgbaImage shrinkToFit(const RgbaImage& image, int side);

} // namespace tiko::ui::sheets
