#pragma once

#include "ui/settings/sheets/rgba_image.h"

namespace tiko::ui::sheets {

// Clears the small pieces that hang into a cell from its top edge (typically a foot of the
// character in the row above): every 4-connected piece of opaque pixels that touches the top
// row and is smaller than a quarter of the largest piece. Returns the number of pixels cleared.
int removeTopFragments(RgbaImage& cell);

} // namespace tiko::ui::sheets
