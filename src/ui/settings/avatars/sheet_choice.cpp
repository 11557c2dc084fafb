/*
 * Joins the erase options to the slicing of one kept file, building the slice options anew for
 * each run so that the latest grid and switches are used.
 */
#include "sheet_choice.h"

namespace tiko::ui::settings_avatars {

SheetChoice::SheetChoice(StartSlicing start, std::function<sheets::GridSize()> grid,
                         std::function<void()> sliced)
    : grid_(std::move(grid))
    , slicing_(std::move(start), std::move(sliced)) {}

void SheetChoice::setRemoveBackground(bool on) {
    erase_.setRemoveBackground(on);
}

bool SheetChoice::setOptimize(bool on) {
    // A switch that did not change, or was refused because background removal is off, must not cut
    // the file again.
    if (!erase_.setOptimize(on)) {
        return false;
    }
    slicing_.sliceAgain(sliceOptions());
    return true;
}

void SheetChoice::setTolerance(int value) {
    erase_.setTolerance(value);
}

void SheetChoice::reapplyErase() {
    slicing_.sliceAgain(sliceOptions());
}

void SheetChoice::choose(std::string fileBytes) {
    slicing_.slice(std::move(fileBytes), sliceOptions());
}

sheets::SliceOptions SheetChoice::sliceOptions() const {
    const sheets::GridSize grid = grid_();
    return erase_.sliceOptions(grid.columns, grid.rows);
}

} // namespace tiko::ui::settings_avatars
