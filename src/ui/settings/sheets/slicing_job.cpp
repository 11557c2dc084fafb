/*
 * The constructor starts a worker that slices the bytes and posts a task with the result; on the
 * page's thread that task logs a good sheet and calls the page's callback. The job owns the Shared
 * block, and the posted task reaches it only through a weak pointer. Cancelling sets the flag in
 * that block, which silences a queued delivery, and requests a stop, which ends the slicing.
 */
#include "ui/settings/sheets/slicing_job.h"

#include "ui/shared/logger/page_logger.h"

#include <atomic>

namespace tiko::ui::sheets {

// What the page side and a posted delivery share: the delivery outlives the job when the job
// is destroyed while a result is queued, and then finds it cancelled.
struct SlicingJob::Shared {
    Shared(PageLogSink& sink, Delivered d)
        : log("CHARACTER", sink)
        , delivered(std::move(d)) {}
    std::atomic<bool> cancelled{false};
    PageLogger log;
    Delivered delivered;
};

namespace {

void runSlicing(std::stop_token stop, std::string bytes, SliceOptions options,
                std::shared_ptr<const SheetCodec> codec, const SlicingJob::PostToPage& post,
                const std::function<void(Result<SlicedSheet>)>& deliverOnPage) {
    const StopCheck check([&stop] { return stop.stop_requested(); });
    Result<SlicedSheet> result = sliceSheetFile(bytes, options, *codec, check);
    // Drop the inputs before the result travels.
    std::string().swap(bytes);
    codec.reset();
    // Catches a stop that came after the slicer's last check; one that comes later still is caught
    // by the cancelled flag when the delivery runs.
    if (stop.stop_requested()) {
        return;
    }
    // std::function copies its target, so the result sits behind a shared pointer: copies of the
    // task share one result, which is moved out when the task runs.
    auto box = std::make_shared<Result<SlicedSheet>>(std::move(result));
    post([deliverOnPage, box] { deliverOnPage(std::move(*box)); });
}

} // namespace

SlicingJob::SlicingJob(std::string fileBytes, SliceOptions options,
                       std::shared_ptr<const SheetCodec> codec, PageLogSink& sink, PostToPage post,
                       Delivered delivered, Abandon abandon)
    : shared_(std::make_shared<Shared>(sink, std::move(delivered)))
    , abandon_(std::move(abandon)) {
    std::weak_ptr<Shared> weak = shared_;
    std::function<void(Result<SlicedSheet>)> deliverOnPage = [weak](Result<SlicedSheet> r) {
        // The lock fails once the job is gone; when it succeeds, it keeps the log and the callback
        // alive until this call ends.
        const std::shared_ptr<Shared> s = weak.lock();
        if (!s || s->cancelled.load()) {
            return;
        }
        if (r.ok()) {
            logSlicedSheet(s->log, r.value());
        }
        s->delivered(std::move(r));
    };
    worker_ = std::jthread(
        [bytes = std::move(fileBytes), options, codec = std::move(codec), post = std::move(post),
         deliverOnPage = std::move(deliverOnPage)](std::stop_token stop) mutable {
            runSlicing(std::move(stop), std::move(bytes), options, std::move(codec), post,
                       deliverOnPage);
        });
}

SlicingJob::~SlicingJob() {
    cancel();
    // Without `abandon_`, the jthread's destructor joins the worker here. A worker that is handed
    // over has already been asked to stop by cancel().
    if (abandon_ && worker_.joinable()) {
        abandon_(std::move(worker_));
    }
}

void SlicingJob::cancel() {
    shared_->cancelled.store(true);
    worker_.request_stop();
}

bool SlicingJob::cancelled() const {
    return shared_->cancelled.load();
}

} // namespace tiko::ui::sheets
