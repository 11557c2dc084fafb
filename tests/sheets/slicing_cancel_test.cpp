/*
 * Checks that slicing a sheet stops when asked and that results reach the page in the right way.
 * The first test calls sliceSheetFile directly with a StopCheck that counts its calls. The others
 * run a SlicingJob, whose worker thread puts its result on a page queue that the test empties by
 * hand. JobRig holds what one job needs and collects what it delivers, while DecodeGate keeps the
 * worker inside decode so that a test can cancel or destroy the job at a known moment.
 */
#include "sheet_pictures.h"
#include "support/fake_sheet_codec.h"
#include "support/page_log_capture.h"
#include "support/page_task_queue.h"
#include "ui/settings/sheets/slicing_job.h"

#include <future>
#include <gtest/gtest.h>

namespace tiko::test {
namespace {

using ui::sheets::RgbaImage;
using ui::sheets::SlicedSheet;
using ui::sheets::SliceOptions;
using ui::sheets::SlicingJob;
using ui::sheets::StopCheck;

// A green sheet of 8 × 4 figures, large enough for every pass to ask more than once.
RgbaImage greenSheet() {
    // Cells are 320 / 8 = 40 by 256 / 4 = 64 pixels. The last figure (r = 3, c = 7) runs from
    // (290, 202) to (310, 248), so green is left around it on all sides.
    RgbaImage sheet = filledPicture(320, 256, kGreenScreen);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 8; ++c) {
            fillBox(sheet, c * 40 + 10, r * 64 + 10, c * 40 + 30, r * 64 + 56, kInk);
        }
    }
    return sheet;
}

SliceOptions fullErase() {
    SliceOptions options;
    options.optimizeBackground = true;
    return options;
}

TEST(SlicingCancel, EveryPassGivesUpAtItsNextCheck) {
    FakeSheetCodec codec;
    codec.picture = greenSheet();
    int checks = 0;
    // A full run first counts how often the slicer asks: the comma expression raises the counter
    // and still answers false. The stop points below are taken from that total.
    const auto counted = ui::sheets::sliceSheetFile("sheet", fullErase(), codec,
                                                    StopCheck([&] { return ++checks, false; }));
    ASSERT_TRUE(counted.ok());
    // This also keeps the stop points at 1 or more: 33 checks would give 33 / 4 = 8. A stop point
    // of 0 could not match `asked`, which is 1 after the first check.
    ASSERT_GT(checks, 32) << "at least one check per cell";
    // Stopping at any one of the checks, early, in the middle or at the very last one, ends
    // the slice there: nothing more is encoded after it.
    for (const int stopAt : {1, 2, checks / 4, checks / 2, checks - 1, checks}) {
        int asked = 0;
        // The codec is shared by all runs and its counter adds up, so the cells encoded by the
        // full run would otherwise be counted here.
        codec.encoded = 0;
        const auto result = ui::sheets::sliceSheetFile(
            "sheet", fullErase(), codec, StopCheck([&] { return ++asked >= stopAt; }));
        ASSERT_FALSE(result.ok()) << stopAt;
        EXPECT_EQ(result.error(), ui::sheets::kSlicingCancelled);
        // Equality shows that nobody asked again after the first yes; a pass that ignored the
        // answer and went on to another check would push `asked` past `stopAt`.
        EXPECT_EQ(asked, stopAt);
        EXPECT_LT(codec.encoded.load(), 32) << stopAt;
    }
}

// Holds the worker inside decoding until the test opens it.
struct DecodeGate {
    // Must be made before the job starts, as the worker reads onDecode without a lock, and must
    // outlive the decode, as the hook keeps `this`. It serves one decode: a second set_value on
    // the same promise would throw.
    explicit DecodeGate(FakeSheetCodec& codec) {
        codec.onDecode = [this] {
            decoding.set_value();
            release.wait();
        };
    }
    void waitUntilDecoding() { decoding.get_future().wait(); }
    void open() { carryOn.set_value(); }

    std::promise<void> decoding;
    std::promise<void> carryOn;
    // Initialized from carryOn, so it has to stay declared after it.
    std::shared_future<void> release = carryOn.get_future().share();
};

struct JobRig {
    JobRig() {
        codec->picture = greenSheet();
        sink.setVerbose(true);
    }
    // The callback keeps `this`, so the rig must outlive the job; the tests declare the rig first,
    // which destroys the job before it.
    std::unique_ptr<SlicingJob> start() {
        return std::make_unique<SlicingJob>("sheet", fullErase(), codec, sink, page.poster(),
                                            [this](Result<SlicedSheet> r) {
                                                deliveredOn = std::this_thread::get_id();
                                                delivered.push_back(std::move(r));
                                            });
    }
    // Shared with the job, so a use_count back at 1 shows that the job and its worker have
    // released it.
    std::shared_ptr<FakeSheetCodec> codec = std::make_shared<FakeSheetCodec>();
    PageLogCapture sink;
    PageTaskQueue page;
    std::vector<Result<SlicedSheet>> delivered;
    std::thread::id deliveredOn;
};

TEST(SlicingJob, DeliversOnThePagesThreadAndLogsThere) {
    JobRig rig;
    auto job = rig.start();
    ASSERT_TRUE(rig.page.waitForTask());
    EXPECT_TRUE(rig.delivered.empty()) << "nothing arrives until the page runs its queue";
    rig.page.runAll();
    ASSERT_EQ(rig.delivered.size(), 1u);
    ASSERT_TRUE(rig.delivered[0].ok()) << rig.delivered[0].error();
    EXPECT_EQ(rig.delivered[0]->cells.size(), 32u);
    EXPECT_TRUE(rig.delivered[0]->removedBackground);
    EXPECT_EQ(rig.deliveredOn, std::this_thread::get_id());
    EXPECT_TRUE(rig.sink.contains("[CHARACTER] Sliced a sheet into 32 cell(s) of 40"));
}

TEST(SlicingJob, ErrorsAreDeliveredToo) {
    JobRig rig;
    rig.codec->decodeError = "broken";
    auto job = rig.start();
    ASSERT_TRUE(rig.page.waitForTask());
    rig.page.runAll();
    ASSERT_EQ(rig.delivered.size(), 1u);
    EXPECT_EQ(rig.delivered[0].error(), "That file could not be read as an image. broken");
}

TEST(SlicingJob, ACancelledJobStopsAndDeliversNothing) {
    JobRig rig;
    DecodeGate gate(*rig.codec);
    auto job = rig.start();
    gate.waitUntilDecoding();
    // Cancelling comes before the gate opens; the other way round the worker could finish the
    // slice first.
    job->cancel();
    gate.open();
    job.reset(); // waits for the worker, which stops at its next check
    EXPECT_EQ(rig.page.pending(), 0u);
    EXPECT_EQ(rig.codec->encoded.load(), 0);
    EXPECT_EQ(rig.codec.use_count(), 1) << "the worker let go of what it held";
    EXPECT_TRUE(rig.delivered.empty());
}

// Closing an importer while a large file is decoded must not wait for the decode.
TEST(SlicingJob, ADestroyedJobCanHandItsBusyWorkerOnInsteadOfWaiting) {
    JobRig rig;
    DecodeGate gate(*rig.codec);
    // Declared after the rig and the gate, so it is destroyed before them: its destructor joins a
    // worker that still uses both.
    std::jthread abandoned;
    auto job = std::make_unique<SlicingJob>(
        "sheet", fullErase(), rig.codec, rig.sink, rig.page.poster(),
        [&rig](Result<SlicedSheet> r) { rig.delivered.push_back(std::move(r)); },
        [&abandoned](std::jthread worker) { abandoned = std::move(worker); });
    gate.waitUntilDecoding();
    // If this joined the worker, the test would hang here, since the gate opens only further down.
    job.reset(); // returns while the worker is still decoding
    ASSERT_TRUE(abandoned.joinable());
    EXPECT_TRUE(abandoned.get_stop_token().stop_requested());
    gate.open();
    // Joining before the queue runs means that whatever the worker might post is already there, so
    // an empty `delivered` is not just a matter of timing.
    abandoned.join();
    rig.page.runAll();
    EXPECT_TRUE(rig.delivered.empty());
    EXPECT_EQ(rig.codec->encoded.load(), 0);
    EXPECT_EQ(rig.codec.use_count(), 1) << "the worker let go of what it held";
}

TEST(SlicingJob, AResultAlreadyQueuedIsDroppedWhenCancelledOrDestroyedFirst) {
    for (const bool destroy : {false, true}) {
        JobRig rig;
        auto job = rig.start();
        // The result is in the queue before the job is cancelled or destroyed, so stopping the
        // worker is not enough: the queued task itself has to find out that it may no longer
        // deliver.
        ASSERT_TRUE(rig.page.waitForTask());
        if (destroy) {
            job.reset();
        } else {
            job->cancel();
        }
        rig.page.runAll();
        EXPECT_TRUE(rig.delivered.empty()) << (destroy ? "destroyed" : "cancelled");
    }
}

} // namespace
} // namespace tiko::test
