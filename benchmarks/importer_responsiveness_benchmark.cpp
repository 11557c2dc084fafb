// The settings window while the photo importer cuts a 4096 × 4096 sheet: the file is chosen as
// the dialog would, slicing runs on its worker, and the 32 previews are drawn when it is done.
// A 1 ms timer on the window's thread measures how long that thread is ever kept from its
// events (the window stays responsive while this stays well under 50 ms). Also: the whole time
// from choosing to previews, and the process's resident high-water mark.
#include "sheet_fixture.h"
#include "support/memory_avatar_host.h"
#include "support/page_log_capture.h"
#include "ui/settings/view/photo_importer_view.h"
#include "ui/settings/view/qt_slicing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace tiko;
using namespace tiko::bench;

// The longest stretches between the ticks of a 1 ms timer on this thread.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            gapsMs_.push_back(double(now - last_) / 1e6);
            last_ = now;
        });
    }
    void start() {
        gapsMs_.clear();
        clock_.start();
        last_ = 0;
        timer_.start(1);
    }
    void stop() { timer_.stop(); }
    double longestMs() const {
        return gapsMs_.empty() ? 0 : *std::max_element(gapsMs_.begin(), gapsMs_.end());
    }
    int over(double ms) const {
        return int(
            std::count_if(gapsMs_.begin(), gapsMs_.end(), [ms](double g) { return g > ms; }));
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::vector<double> gapsMs_;
};

// The sheet as a file in a scratch folder, and a photo importer over avatars kept in memory.
struct ImporterRig {
    ImporterRig() {
        QFile file(path);
        const std::string bytes = pngBytes(greenSheet());
        written = file.open(QIODevice::WriteOnly) &&
                  file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    }
    std::unique_ptr<ui::settings_view::PhotoImporterView> importer() {
        auto view = std::make_unique<ui::settings_view::PhotoImporterView>(
            ui::settings_view::PhotoImporterDeps{
                registry, [](const std::string&) { return std::string("ma"); },
                [](const std::string&) {}, ui::settings_view::qtStartSlicing(log)},
            [] {}, nullptr);
        view->resize(900, 1200);
        view->show();
        QApplication::processEvents();
        return view;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    bool written = false;
    test::MemoryAvatarHost host;
    test::PageLogCapture log;
    ui::CharacterLoader loader{host, log};
    ui::AvatarRegistry registry{host, loader, log};
};

void ChoosingA4096SheetInThePhotoImporter(benchmark::State& state) {
    ImporterRig rig;
    if (!rig.written) {
        state.SkipWithError("could not write the sheet");
        return;
    }
    const auto view = rig.importer();
    ui::settings_view::PhotoImporterView& importer = *view;
    resetHighWater();
    Heartbeat heartbeat;
    double longest = 0;
    int over50 = 0;
    for (auto _ : state) {
        heartbeat.start();
        importer.chooseFile(rig.path);
        while (importer.importer().view().slicing) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        // The previews are painted once the result is in.
        QApplication::processEvents();
        heartbeat.stop();
        longest = std::max(longest, heartbeat.longestMs());
        over50 += heartbeat.over(50);
        if (importer.importer().sheet()->cells.size() != 32) {
            state.SkipWithError("the sheet was not cut into 32 cells");
        }
    }
    state.counters["gui_longest_block_ms"] = longest;
    state.counters["gui_blocks_over_50ms"] = over50;
    state.counters["rss_peak_MB"] = residentHighWaterMb();
}
BENCHMARK(ChoosingA4096SheetInThePhotoImporter)->Unit(benchmark::kMillisecond)->Iterations(3);

// The user closes the importer while the sheet is still being decoded or cut.
void ClosingThePhotoImporterWhileItSlices(benchmark::State& state) {
    ImporterRig rig;
    if (!rig.written) {
        state.SkipWithError("could not write the sheet");
        return;
    }
    Heartbeat heartbeat;
    double longest = 0;
    for (auto _ : state) {
        auto importer = rig.importer();
        heartbeat.start();
        importer->chooseFile(rig.path);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < state.range(0)) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        importer.reset();
        QApplication::processEvents();
        heartbeat.stop();
        longest = std::max(longest, heartbeat.longestMs());
    }
    state.counters["gui_longest_block_ms"] = longest;
}
BENCHMARK(ClosingThePhotoImporterWhileItSlices)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(100)
    ->Arg(1000);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
