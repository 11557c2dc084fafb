#pragma once

#include "base/result.h"
#include "ui/settings/sheets/cell_content.h"
#include "ui/settings/sheets/rgba_image.h"
#include "ui/settings/sheets/sheet_codec.h"
#include "ui/settings/sheets/stop_check.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui {
class PageLogger;
}

namespace tiko::ui::sheets {

struct SliceOptions {
    int columns = 8;
    int rows = 4;
    bool removeBackground = true;
    // None: 96 with the optimised erase, else 72.
    std::optional<double> backgroundTolerance;
    // Also take green spill out of the edges.
    bool optimizeBackground = false;
    // The cells' previews fit a square of this side (the PNGs keep the full size); 0 keeps them
    // whole. Shrinking them here keeps the page's thread from doing it.
    int previewSide = 0;
};

struct SlicedCell {
    int index = 0;     // row × columns + column
    std::string data;  // the cell as a PNG file, standard Base64
    RgbaImage preview; // within SliceOptions::previewSide
    bool isEmpty = false;
};

// What the log line reports about a slice.
struct SliceReport {
    int fragmentPixelsRemoved = 0;
    std::vector<std::vector<int>> bandRowEdges; // per band, rows + 1 edges
    std::vector<int> evenRowEdges;
};

struct SlicedSheet {
    std::vector<SlicedCell> cells; // row-major
    int cellWidth = 0;
    int cellHeight = 0;
    bool removedBackground = false;
    std::optional<ContentBounds> contentBounds; // union over the non-empty cells
    std::optional<double> baselineY;            // fraction of the cell height
    SliceReport report;
};

// The error of a slice given up through its StopCheck.
inline constexpr std::string_view kSlicingCancelled = "Slicing was cancelled.";

// Cuts a sheet file into cells. Plain computation: safe on a worker thread; logs nothing.
Result<SlicedSheet> sliceSheetFile(std::string_view fileBytes, const SliceOptions& options,
                                   const SheetCodec& codec, const StopCheck& stop = {});

// The same for a sheet already decoded (taken by value: background removal works in place).
Result<SlicedSheet> sliceSheetImage(RgbaImage image, const SliceOptions& options,
                                    const SheetCodec& codec, const StopCheck& stop = {});

// The "Sliced a sheet into …" line, on the page's thread.
void logSlicedSheet(PageLogger& log, const SlicedSheet& sheet);

} // namespace tiko::ui::sheets
