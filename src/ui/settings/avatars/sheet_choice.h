#pragma once

#include "sheet_import.h"
#include "ui/settings/sheets/sheet_layouts.h"

#include <functional>
#include <optional>
#include <string>

namespace tiko::ui::settings_avatars {

// The sheet file a sheet importer was given, how its background is erased and its slicing, with
// the rules both importers follow: the background switch and the tolerance wait for the next
// slicing, while the optimised erase and "Re-apply erase" cut the kept file again at once.
class SheetChoice {
public:
    // `grid` is asked at each slicing, so that a layout chosen since is followed. `sliced` is
    // called whenever a slicing starts, ends or is dropped; changing an option calls nothing.
    SheetChoice(StartSlicing start, std::function<sheets::GridSize()> grid,
                std::function<void()> sliced);
    SheetChoice(const SheetChoice&) = delete;
    SheetChoice& operator=(const SheetChoice&) = delete;

    const EraseOptions& erase() const { return erase_; }
    bool working() const { return slicing_.working(); }
    const std::optional<sheets::SlicedSheet>& sheet() const { return slicing_.sheet(); }
    // Why the newest slicing failed.
    const std::optional<std::string>& error() const { return slicing_.error(); }

    void setRemoveBackground(bool on);
    // Returns whether the option changed, and so whether the kept file is being cut again.
    bool setOptimize(bool on);
    void setTolerance(int value);
    void reapplyErase();

    // Slices a new file with the current options; the sheet cut before is dropped.
    void choose(std::string fileBytes);
    // Drops the file, its sheet and any slicing under way.
    void discard() { slicing_.discard(); }

private:
    sheets::SliceOptions sliceOptions() const;

    std::function<sheets::GridSize()> grid_;
    EraseOptions erase_;
    // Last: a slicing under way is cancelled before anything it reports to goes.
    SheetSlicing slicing_;
};

} // namespace tiko::ui::settings_avatars
