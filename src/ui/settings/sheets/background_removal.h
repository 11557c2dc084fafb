#pragma once

#include "ui/settings/sheets/colour_distance.h"
#include "ui/settings/sheets/rgba_image.h"
#include "ui/settings/sheets/stop_check.h"

#include <vector>

namespace tiko::ui::sheets {

// The distinct colours of the non-transparent border pixels, in visiting order (top and
// bottom pixel of each column left to right, then left and right pixel of each row top to
// bottom), colours closer than the merge distance counted once; at most one colour more than
// the palette limit is collected, so a longer list means "not a flat background".
std::vector<Rgb> borderPalette(const RgbaImage& image);

// Makes the flat background reachable from the border transparent: every pixel that is
// transparent or within `tolerance` of a border palette colour and connected to the border
// through such pixels. Leaves the image as it is when the border is not a flat background or
// when almost nothing would be left. Returns whether any pixel changed.
bool removeBackground(RgbaImage& image, double tolerance, const StopCheck& stop = {});

} // namespace tiko::ui::sheets
