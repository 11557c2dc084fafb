#pragma once

#include "base/result.h"
#include "ui/settings/sheets/sheet_slicer.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tiko::ui {
class PageLogSink;
}

namespace tiko::ui::sheets {

// Slices one sheet file on a worker thread so that the page stays responsive, and hands the
// result back on the page's thread through `post`. The page may cancel at any time: the worker
// stops at its next check (between passes and every few scan lines) and drops what it holds,
// and a result that was already on its way is not delivered. Destroying the job cancels it
// and waits for the worker to reach that check, unless the worker is handed to `abandon`.
class SlicingJob {
public:
    using Task = std::function<void()>;
    // Runs a task later on the page's thread; may be called from the worker, also after the
    // job is gone when the worker was abandoned.
    using PostToPage = std::function<void(Task)>;
    // Called on the page's thread with the sliced sheet or the error text; never after cancel.
    using Delivered = std::function<void(Result<SlicedSheet>)>;
    // Takes the worker of a job destroyed before it finished, so that the page's thread need
    // not wait for a step that cannot stop at once (decoding a large file takes most of a
    // second). The worker holds nothing of the job's and stops at its next check.
    using Abandon = std::function<void(std::jthread worker)>;

    SlicingJob(std::string fileBytes, SliceOptions options, std::shared_ptr<const SheetCodec> codec,
               PageLogSink& sink, PostToPage post, Delivered delivered, Abandon abandon = {});
    ~SlicingJob();
    SlicingJob(const SlicingJob&) = delete;
    SlicingJob& operator=(const SlicingJob&) = delete;

    // From the page's thread; returns at once.
    void cancel();
    bool cancelled() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    Abandon abandon_;
    std::jthread worker_;
};

} // namespace tiko::ui::sheets
