#pragma once

#include "ui/settings/sheets/rgba_image.h"

namespace tiko::ui::sheets {

// A rectangle of the sheet: [left, right) × [top, bottom).
struct SourceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Copies `source` onto the transparent `cell` with its top on line `destinationTop`: centred
// when narrower than the cell, squeezed horizontally to the cell width when wider (the height
// is kept). Lines that fall outside the cell are dropped.
void placeInCell(const RgbaImage& sheet, const SourceRect& source, RgbaImage& cell,
                 int destinationTop);

} // namespace tiko::ui::sheets
