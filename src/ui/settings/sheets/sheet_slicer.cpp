/*
 * Cuts a sheet of poses into equally sized cells and encodes each as a PNG. The background is
 * erased first, because the row and column edges are then searched for in what is still drawn. Row
 * edges are found separately for each vertical band, one band per column, and column edges
 * separately for each row. Each piece is placed on a cell canvas, cleared of fragments, measured,
 * encoded and only then shrunk to its preview. The image is changed in place along the way, and a
 * stop request or failed allocation ends the whole slice with an error.
 */
#include "ui/settings/sheets/sheet_slicer.h"

#include "ui/settings/sheets/background_removal.h"
#include "ui/settings/sheets/cell_placement.h"
#include "ui/settings/sheets/fragment_removal.h"
#include "ui/settings/sheets/grid_edges.h"
#include "ui/settings/sheets/halo_removal.h"
#include "ui/settings/sheets/preview_scaling.h"
#include "ui/settings/sheets/slicing_constants.h"
#include "ui/shared/logger/page_logger.h"

#include <algorithm>
#include <new>

namespace tiko::ui::sheets {
namespace {

const std::string kTimes = "\xC3\x97"; // ×

// Must pass before the image size is divided by these counts. The file path also checks before
// decoding, so a bad grid costs no decoding.
Status checkGrid(const SliceOptions& options) {
    if (options.columns < 1 || options.rows < 1) {
        return Status::failure("The grid must have at least one row and column.");
    }
    return {};
}

// Turns a stop request or an allocation failure anywhere inside into the slice's error.
template <typename Work>
Result<SlicedSheet> guarded(Work&& work) {
    // Other exceptions are not caught here and go on to the caller.
    try {
        return work();
    } catch (const SlicingStopped&) {
        return Result<SlicedSheet>::failure(std::string(kSlicingCancelled));
    } catch (const std::bad_alloc&) {
        return Result<SlicedSheet>::failure("This system could not provide a 2D canvas.");
    }
}

// The row edges of the bands, and where each row starts and ends over all bands.
struct RowLayout {
    // Indexed by band (the sheet's column), then by row edge.
    std::vector<std::vector<int>> bandEdges;
    std::vector<int> top;
    std::vector<int> bottom;
    // The height of the tallest row, which every cell then gets.
    int cellHeight = 0;
};

RowLayout findRows(const RgbaImage& image, const SliceOptions& options, const StopCheck& stop) {
    RowLayout rows;
    for (const std::vector<int>& counts : bandLineCounts(image, options.columns, stop)) {
        rows.bandEdges.push_back(findRowEdges(counts, options.rows));
    }
    for (int r = 0; r < options.rows; ++r) {
        // Starting from the opposite ends lets the first band replace both values. If two bands
        // end a row at 500 and 520, its bottom is 520.
        int top = image.height;
        int bottom = 0;
        for (const std::vector<int>& edges : rows.bandEdges) {
            top = std::min(top, edges[std::size_t(r)]);
            bottom = std::max(bottom, edges[std::size_t(r) + 1]);
        }
        rows.top.push_back(top);
        rows.bottom.push_back(bottom);
        rows.cellHeight = std::max(rows.cellHeight, bottom - top);
    }
    return rows;
}

bool eraseBackground(RgbaImage& image, const SliceOptions& options, const StopCheck& stop) {
    const double tolerance = options.backgroundTolerance.value_or(
        options.optimizeBackground ? kOptimizedTolerance : kDefaultTolerance);
    bool changed = removeBackground(image, tolerance, stop);
    stop.poll();
    if (options.optimizeBackground) {
        // removeHalo stands first so that it runs even when the background was already changed;
        // the other way round, || would skip it. It follows the background removal because spill
        // is only taken out near transparency.
        changed = removeHalo(image, stop) > 0 || changed;
    }
    return changed;
}

Result<SlicedSheet> slice(RgbaImage& image, const SliceOptions& options, const SheetCodec& codec,
                          const StopCheck& stop) {
    if (Status s = checkGrid(options); !s) {
        return Result<SlicedSheet>::failure(s.error());
    }
    // Whole division drops the remainder: 4100 pixels in 8 columns give cells 512 wide.
    const int cellWidth = image.width / options.columns;
    const int rowHeight = image.height / options.rows;
    // A 60 × 40 image in an 8 × 4 grid would have cells 7 pixels wide, below the minimum of 8, so
    // it is refused.
    if (cellWidth < kMinCellSide || rowHeight < kMinCellSide) {
        return Result<SlicedSheet>::failure(
            "That image is only " + std::to_string(image.width) + kTimes +
            std::to_string(image.height) + ", which is too small to cut into " +
            std::to_string(options.columns) + kTimes + std::to_string(options.rows) + " poses.");
    }
    SlicedSheet sheet;
    if (options.removeBackground) {
        sheet.removedBackground = eraseBackground(image, options, stop);
    }
    stop.poll();
    const RowLayout rows = findRows(image, options, stop);
    sheet.cellWidth = cellWidth;
    sheet.cellHeight = rows.cellHeight;
    for (int r = 0; r < options.rows; ++r) {
        const std::size_t ri = std::size_t(r);
        // The columns are searched over the row's full extent across all bands, so a pose that
        // reaches higher or lower than its neighbours is counted whole.
        const std::vector<int> columnEdges = findColumnEdges(
            columnCounts(image, rows.top[ri], rows.bottom[ri], stop), options.columns);
        for (int c = 0; c < options.columns; ++c) {
            stop.poll();
            const std::size_t ci = std::size_t(c);
            const std::vector<int>& band = rows.bandEdges[ci];
            // The source stays at least one pixel wide even if two column edges coincide.
            const SourceRect source{columnEdges[ci], band[ri],
                                    std::max(columnEdges[ci] + 1, columnEdges[ci + 1]),
                                    band[ri + 1]};
            SlicedCell cell;
            cell.index = r * options.columns + c;
            cell.preview = RgbaImage::transparent(cellWidth, rows.cellHeight);
            // The last argument lines up the row's common bottom with the bottom of the cell, so
            // bands that start at different heights keep their poses level. With a cell height of
            // 520, a row bottom of 1000 and a source top of 500, it is 20. It cannot be negative,
            // as no row is taller than the cell.
            placeInCell(image, source, cell.preview,
                        rows.cellHeight - (rows.bottom[ri] - source.top));
            // Done before the blank test, the bounds and the encoding, so that all three see the
            // cell without its fragments.
            sheet.report.fragmentPixelsRemoved += removeTopFragments(cell.preview);
            cell.isEmpty = isBlank(cell.preview);
            // Blank cells don't widen the bounds. A cell that isn't blank may still have no box,
            // since a box needs stronger alpha than the blank test does.
            if (const auto box = cell.isEmpty ? std::nullopt : contentBox(cell.preview)) {
                sheet.contentBounds =
                    sheet.contentBounds ? unite(*sheet.contentBounds, *box) : *box;
                // Only the first cell with a box, in row-major order, sets the baseline. A box
                // bottom of 450 in a cell 500 high gives 0.9.
                if (!sheet.baselineY) {
                    sheet.baselineY = double(box->bottom) / rows.cellHeight;
                }
            }
            // Must come before the preview is shrunk, as both use the same pixels and the PNG
            // keeps the full size. One failed cell gives up the whole sheet.
            Result<std::string> png = codec.encodePngBase64(cell.preview);
            if (!png) {
                return Result<SlicedSheet>::failure(
                    "The sliced pose could not be encoded as a PNG.");
            }
            cell.data = std::move(png).value();
            cell.preview = shrinkToFit(cell.preview, options.previewSide);
            sheet.cells.push_back(std::move(cell));
        }
    }
    sheet.report.bandRowEdges = rows.bandEdges;
    sheet.report.evenRowEdges = evenEdges(image.height, options.rows);
    return sheet;
}

} // namespace

Result<SlicedSheet> sliceSheetFile(std::string_view fileBytes, const SliceOptions& options,
                                   const SheetCodec& codec, const StopCheck& stop) {
    if (Status s = checkGrid(options); !s) {
        return Result<SlicedSheet>::failure(s.error());
    }
    return guarded([&]() -> Result<SlicedSheet> {
        // Decoding takes no StopCheck, so the request is polled just before and just after it.
        stop.poll();
        Result<RgbaImage> decoded = codec.decode(fileBytes);
        if (!decoded) {
            return Result<SlicedSheet>::failure("That file could not be read as an image. " +
                                                decoded.error());
        }
        stop.poll();
        return slice(decoded.value(), options, codec, stop);
    });
}

Result<SlicedSheet> sliceSheetImage(RgbaImage image, const SliceOptions& options,
                                    const SheetCodec& codec, const StopCheck& stop) {
    return guarded([&] { return slice(image, options, codec, stop); });
}

void logSlicedSheet(PageLogger& log, const SlicedSheet& sheet) {
    // Leaves before the text and the JSON are built when the log wouldn't keep them.
    if (!log.keeps(PageLogLevel::Info)) {
        return;
    }
    log.info("Sliced a sheet into " + std::to_string(sheet.cells.size()) + " cell(s) of " +
                 std::to_string(sheet.cellWidth) + kTimes + std::to_string(sheet.cellHeight),
             nlohmann::json{{"removedBackground", sheet.removedBackground},
                            {"fragmentPixelsRemoved", sheet.report.fragmentPixelsRemoved},
                            {"rowEdges", sheet.report.bandRowEdges},
                            {"evenRowEdges", sheet.report.evenRowEdges}});
}

} // namespace tiko::ui::sheets
