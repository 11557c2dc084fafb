/*
 * Ends or restarts the program through the Qt event loop; exit only asks the loop to stop, so
 * runHost still finishes its own work afterwards.
 */
#include "process_control.h"

#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace tiko::host {

void QtProcessControl::quit(int status) {
    QCoreApplication::exit(status);
}

void QtProcessControl::restart() {
    if (guard_ != nullptr) {
        // Must come before the launch, or the new copy could find the lock held and hand over to
        // this one.
        guard_->release();
    }
    const QString program = QCoreApplication::applicationFilePath();
    // mid(1) drops the program's own name from the arguments.
    if (QProcess::startDetached(program, QCoreApplication::arguments().mid(1),
                                QDir::currentPath())) {
        QCoreApplication::exit(0);
        return;
    }
    logger_.error(log::target::kTray,
                  "[APP] Could not restart: " + program.toStdString() + " did not start");
    // This copy runs on after a failed launch, so it tries to become the guarded one again.
    if (guard_ != nullptr) {
        (void)guard_->reacquire();
    }
}

} // namespace tiko::host
