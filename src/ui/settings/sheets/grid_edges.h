#pragma once

#include "ui/settings/sheets/rgba_image.h"
#include "ui/settings/sheets/stop_check.h"

#include <vector>

namespace tiko::ui::sheets {

// Opaque pixels per scan line inside each of `bands` vertical bands of floor(width / bands)
// pixels (the last band takes the remainder): result[band][y]. One sweep over the image.
std::vector<std::vector<int>> bandLineCounts(const RgbaImage& image, int bands,
                                             const StopCheck& stop = {});

// Opaque pixels per pixel column over the scan lines [top, bottom).
std::vector<int> columnCounts(const RgbaImage& image, int top, int bottom,
                              const StopCheck& stop = {});

// The rows + 1 row edges of one band from its scan-line histogram: each inner edge is the
// empty line nearest the even split (within 45% of a row), else the sparsest line within 15%.
std::vector<int> findRowEdges(const std::vector<int>& lineCounts, int rows);

// The columns + 1 column edges of one row from its pixel-column histogram: each inner edge is
// the sparsest pixel column within 20% of a column (at least 4 pixels) of the even split,
// keeping columns at least 4 pixels wide.
std::vector<int> findColumnEdges(const std::vector<int>& counts, int columns);

// round(k × length ÷ parts) for k = 0 to parts: where an even split would cut.
std::vector<int> evenEdges(int length, int parts);

} // namespace tiko::ui::sheets
