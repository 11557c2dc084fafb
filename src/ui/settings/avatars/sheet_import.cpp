/*
 * Checks a sheet file's size, keeps the erase options consistent and runs one slicing at a time
 * over the kept bytes. A run starts by dropping the previous job and error, and its result
 * replaces the sheet; the callback fires at both ends.
 */
#include "sheet_import.h"

#include <algorithm>

namespace tiko::ui::settings_avatars {

std::optional<std::string> sheetFileProblem(const std::string& fileName, std::uint64_t size) {
    const std::string file = "\"" + fileName + "\"";
    if (size == 0) {
        return file + " is empty.";
    }
    if (size > kSheetFileLimit) {
        return file + " is larger than " + std::to_string(kSheetFileLimit / (1024 * 1024)) + " MB.";
    }
    return std::nullopt;
}

bool EraseOptions::setOptimize(bool on) {
    if (!removeBackground_ || on == optimize_) {
        return false;
    }
    optimize_ = on;
    if (on) {
        // A tolerance already above the optimised one is kept, and switching off does not lower it
        // again.
        tolerance_ = std::max(tolerance_, kToleranceOptimised);
    }
    return true;
}

void EraseOptions::setTolerance(int value) {
    const int clamped = std::clamp(value, kToleranceMin, kToleranceMax);
    // Rounds to the nearest step counted from the minimum, halves upward: 73 gives 35 / 4 = 8
    // steps, so 72, while 74 gives 36 / 4 = 9 steps, so 76.
    tolerance_ = kToleranceMin +
                 (clamped - kToleranceMin + kToleranceStep / 2) / kToleranceStep * kToleranceStep;
    tolerance_ = std::min(tolerance_, kToleranceMax);
}

sheets::SliceOptions EraseOptions::sliceOptions(int columns, int rows) const {
    sheets::SliceOptions options;
    options.columns = columns;
    options.rows = rows;
    options.removeBackground = removeBackground_;
    // optimize_ survives while removal is off, so it takes effect again when removal returns.
    options.optimizeBackground = removeBackground_ && optimize_;
    options.backgroundTolerance = tolerance_;
    options.previewSide = kSheetPreviewSide;
    return options;
}

SheetSlicing::SheetSlicing(StartSlicing start, std::function<void()> changed)
    : start_(std::move(start))
    , changed_(std::move(changed)) {}

SheetSlicing::~SheetSlicing() = default;

void SheetSlicing::slice(std::string fileBytes, sheets::SliceOptions options) {
    job_.reset();
    // Dropped before start(), whose callback must not find the old file's sheet.
    sheet_.reset();
    fileBytes_ = std::move(fileBytes);
    start(options);
}

void SheetSlicing::sliceAgain(sheets::SliceOptions options) {
    if (!hasFile()) {
        return;
    }
    start(options);
}

void SheetSlicing::discard() {
    job_.reset();
    fileBytes_.clear();
    sheet_.reset();
    error_.reset();
    changed_();
}

void SheetSlicing::start(sheets::SliceOptions options) {
    job_.reset();
    error_.reset();
    // The job delivers on the page's thread and never after it was destroyed, so `this` is
    // still here when it does.
    job_ = start_(fileBytes_, options, [this](Result<sheets::SlicedSheet> result) {
        job_.reset();
        if (result) {
            sheet_ = std::move(result.value());
        } else {
            // After sliceAgain() the previous sheet is still there and stays beside the error.
            error_ = result.error();
        }
        changed_();
    });
    changed_();
}

} // namespace tiko::ui::settings_avatars
