#pragma once

class QApplication;

namespace tiko::host {

// Starts the host in order (single-instance guard, log, data folder, commands, windows,
// set-up hook) and runs the event loop. Gives the process's exit status.
int runHost(QApplication& app);

} // namespace tiko::host
