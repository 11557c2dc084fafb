/*
 * Runs at most four background tasks at once, and queues main-thread work even when it is posted
 * from that thread.
 */
#include "qt_task_runner.h"

#include <QMetaObject>

namespace tiko::host {

QtTaskRunner::QtTaskRunner(QObject* parent)
    : QObject(parent) {
    pool_.setMaxThreadCount(4);
}

QtTaskRunner::~QtTaskRunner() {
    // Running work may still call postToMain() on this object, so it must finish before the object
    // goes away.
    pool_.waitForDone();
}

void QtTaskRunner::runInBackground(std::function<void()> work) {
    pool_.start(std::move(work));
}

void QtTaskRunner::postToMain(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void QtTaskRunner::waitForBackgroundWork() {
    pool_.waitForDone();
}

} // namespace tiko::host
