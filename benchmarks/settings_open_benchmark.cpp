// Opening the settings window: from the request to the first paint of the General section,
// with a fresh page each time (the database is opened, the schedules and displays read, the
// launch-at-login state asked). Run with QT_QPA_PLATFORM=offscreen or on a display.
#include "host/commands/command_dispatcher.h"
#include "host/commands/host_commands.h"
#include "host/commands/qt_task_runner.h"
#include "host/events/event_bus.h"
#include "support/manual_task_runner.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "ui/settings/view/blocks_view.h"
#include "ui/settings/view/qt_settings_page.h"
#include "ui/settings/view/settings_page_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

// Notes the first paint of the section's rows.
class FirstPaint final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return false;
    }
};

void SettingsWindowOpens(benchmark::State& state) {
    tiko::test::ScratchDir dir;
    tiko::test::ManualTaskRunner tasks;
    tiko::host::EventBus bus(tasks);
    tiko::host::QtTaskRunner replies; // commands answer through the event loop
    tiko::host::CommandDispatcher commands(replies);
    tiko::host::registerHostCommands(commands, {});
    tiko::test::PageLogCapture log;
    tiko::SystemClock clock;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        QWidget window;
        window.resize(760, 560);
        auto* page = new tiko::ui::settings_view::QtSettingsPage(&window, commands, bus, dir.path(),
                                                                 log, clock, [] { return false; });
        FirstPaint paint;
        page->view()->blocks()->installEventFilter(&paint);
        window.show();
        page->start();
        while (!paint.painted && elapsed.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        tasks.drain();
    }
}
BENCHMARK(SettingsWindowOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
