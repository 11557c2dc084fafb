#pragma once

#include "base/result.h"
#include "ui/settings/sheets/sheet_slicer.h"
#include "ui/settings/sheets/slicing_job.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tiko::ui::settings_avatars {

// The erase tolerance slider of both sheet importers.
inline constexpr int kToleranceMin = 40;
inline constexpr int kToleranceMax = 140;
inline constexpr int kToleranceStep = 4;
inline constexpr int kToleranceAtFirst = 72;
inline constexpr int kToleranceOptimised = 96;

// The importers' cell previews are at most this many pixels on a side (twice the largest they
// are drawn at, for high-density screens); shrinking happens on the slicing worker.
inline constexpr int kSheetPreviewSide = 192;

// A sheet file larger than this is refused before it is read: a 4096-pixel sheet an image
// model returns is a few megabytes, and the bytes are held while it is sliced.
inline constexpr std::uint64_t kSheetFileLimit = 64ull * 1024 * 1024;

// Checks a chosen sheet file by its name and size, before it is read: the message to show, or
// nothing when it may be read.
std::optional<std::string> sheetFileProblem(const std::string& fileName, std::uint64_t size);

// Starts slicing a sheet file off the page's thread; `delivered` is called on the page's thread.
// Destroying the job cancels it.
using StartSlicing = std::function<std::unique_ptr<sheets::SlicingJob>(
    std::string fileBytes, sheets::SliceOptions options, sheets::SlicingJob::Delivered delivered)>;

// The background options of both sheet importers: remove a flat background (on at first), the
// optimised erase and its tolerance, which are usable only while removal is on.
class EraseOptions {
public:
    bool removeBackground() const { return removeBackground_; }
    bool optimize() const { return optimize_; }
    int tolerance() const { return tolerance_; }
    // Whether the optimised erase and the tolerance can be changed.
    bool tuningEnabled() const { return removeBackground_; }

    void setRemoveBackground(bool on) { removeBackground_ = on; }
    // Switching it on raises the tolerance to the optimised one if it was lower. Returns
    // whether anything changed (a change re-slices the sheet).
    bool setOptimize(bool on);
    // Kept within the slider's range, on its steps.
    void setTolerance(int value);

    sheets::SliceOptions sliceOptions(int columns, int rows) const;

private:
    bool removeBackground_ = true;
    bool optimize_ = false;
    int tolerance_ = kToleranceAtFirst;
};

// One chosen sheet file and its slicing. The file's bytes stay for slicing again with other
// options; a newer slicing replaces (and cancels) the one before, and only the newest result is
// kept.
class SheetSlicing {
public:
    SheetSlicing(StartSlicing start, std::function<void()> changed);
    ~SheetSlicing();
    SheetSlicing(const SheetSlicing&) = delete;
    SheetSlicing& operator=(const SheetSlicing&) = delete;

    // A new file: what was sliced before is dropped.
    void slice(std::string fileBytes, sheets::SliceOptions options);
    // The same file again, with other options. Nothing happens without a file.
    void sliceAgain(sheets::SliceOptions options);
    // Drops the file, the sheet and any slicing under way.
    void discard();

    bool hasFile() const { return !fileBytes_.empty(); }
    bool working() const { return job_ != nullptr; }
    const std::optional<sheets::SlicedSheet>& sheet() const { return sheet_; }
    const std::optional<std::string>& error() const { return error_; }

private:
    void start(sheets::SliceOptions options);

    StartSlicing start_;
    std::function<void()> changed_;
    std::string fileBytes_;
    std::unique_ptr<sheets::SlicingJob> job_;
    std::optional<sheets::SlicedSheet> sheet_;
    std::optional<std::string> error_;
};

} // namespace tiko::ui::settings_avatars
