#pragma once

#include "sheets/sheet_pictures.h"
#include "support/fake_sheet_codec.h"
#include "support/page_log_capture.h"
#include "support/page_task_queue.h"
#include "ui/settings/avatars/sheet_import.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tiko::test {

// An 8 × 4 sheet on a flat green background with a figure in every cell but those named.
inline ui::sheets::RgbaImage figureSheet(const std::set<int>& blank = {}) {
    ui::sheets::RgbaImage sheet = filledPicture(320, 256, kGreenScreen);
    for (int i = 0; i < 32; ++i) {
        if (blank.count(i) == 0) {
            const int c = i % 8;
            const int r = i / 8;
            fillBox(sheet, c * 40 + 10, r * 64 + 10, c * 40 + 30, r * 64 + 56, kInk);
        }
    }
    return sheet;
}

// Slicing through real jobs on a worker thread, over a codec that hands out figureSheet();
// results reach the importer when the test runs the page's queue. Keeps what each slicing was
// started with.
struct SlicingRig {
    SlicingRig() { codec->picture = figureSheet(); }

    ui::settings_avatars::StartSlicing starter() {
        return [this](std::string bytes, ui::sheets::SliceOptions options,
                      ui::sheets::SlicingJob::Delivered delivered) {
            started.push_back({bytes, options});
            return std::make_unique<ui::sheets::SlicingJob>(std::move(bytes), options, codec, sink,
                                                            page.poster(), std::move(delivered));
        };
    }

    struct Started {
        std::string bytes;
        ui::sheets::SliceOptions options;
    };
    std::shared_ptr<FakeSheetCodec> codec = std::make_shared<FakeSheetCodec>();
    PageLogCapture sink;
    PageTaskQueue page;
    std::vector<Started> started;
};

} // namespace tiko::test
