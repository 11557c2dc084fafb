/*
 * Builds the function that starts a slicing job, giving each job a codec, a way to post its result
 * and a place to leave a worker that is still running. Those workers collect in a list behind a
 * mutex until a Qt post routine joins them.
 */
#include "qt_slicing.h"

#include "ui/settings/sheets/qt_sheet_codec.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <thread>
#include <vector>

namespace tiko::ui::settings_view {
namespace {

// The workers of importers closed mid-slice: each stops at its next check on its own, and they
// are all joined when the application ends.
std::mutex& abandonedLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::jthread>& abandonedWorkers() {
    static std::vector<std::jthread> workers;
    return workers;
}
void joinAbandonedWorkers() {
    std::vector<std::jthread> workers;
    {
        const std::lock_guard<std::mutex> hold(abandonedLock());
        // Swapped out under the lock and joined after its release, so the lock is not held during
        // the wait. Destroying a jthread requests its stop and then joins it.
        workers.swap(abandonedWorkers());
    }
    workers.clear();
}
void abandonWorker(std::jthread worker) {
    // A static's initializer runs once, so the routine is registered with the first abandoned
    // worker and not again.
    static const bool joinedAtExit = (qAddPostRoutine(joinAbandonedWorkers), true);
    (void)joinedAtExit;
    const std::lock_guard<std::mutex> hold(abandonedLock());
    abandonedWorkers().push_back(std::move(worker));
}

} // namespace

settings_avatars::StartSlicing qtStartSlicing(PageLogSink& sink,
                                              std::shared_ptr<const sheets::SheetCodec> codec) {
    if (!codec) {
        codec = std::make_shared<const sheets::QtSheetCodec>();
    }
    // The codec is shared with the function, but the sink is held by reference and must outlive
    // it.
    return [codec, &sink](std::string fileBytes, sheets::SliceOptions options,
                          sheets::SlicingJob::Delivered delivered) {
        return std::make_unique<sheets::SlicingJob>(
            std::move(fileBytes), options, codec, sink,
            [](sheets::SlicingJob::Task task) {
                QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                          Qt::QueuedConnection);
            },
            std::move(delivered), abandonWorker);
    };
}

} // namespace tiko::ui::settings_view
