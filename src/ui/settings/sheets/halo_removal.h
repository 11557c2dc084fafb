#pragma once

#include "ui/settings/sheets/rgba_image.h"
#include "ui/settings/sheets/stop_check.h"

namespace tiko::ui::sheets {

// Takes green-screen spill out of the pixels at the edge of the drawing: a pixel within a
// couple of pixels of a fully transparent one whose green rises above its red and blue loses
// that excess green and, the more it has, some of its alpha. Green further inside is the
// character's own and is left alone. Returns the number of pixels changed.
int removeHalo(RgbaImage& image, const StopCheck& stop = {});

} // namespace tiko::ui::sheets
