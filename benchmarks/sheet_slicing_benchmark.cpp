// Cutting a 4096 × 4096 sheet into 8 × 4 cells with the green background and its halo erased:
// the slicing passes alone, and the whole way from PNG bytes to PNG cells. Besides the time it
// reports the process's resident high-water mark and the longest stretch between two
// cancellation checks (how long a cancelled slice can keep running).
#include "sheet_fixture.h"
#include "ui/settings/sheets/qt_sheet_codec.h"
#include "ui/settings/sheets/sheet_slicer.h"

#include <QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using tiko::ui::sheets::RgbaImage;
using namespace tiko::bench;

// Slicing alone: cells are not encoded.
class NoEncoding final : public tiko::ui::sheets::SheetCodec {
public:
    tiko::Result<RgbaImage> decode(std::string_view) const override {
        return tiko::Result<RgbaImage>::failure("not used");
    }
    tiko::Result<std::string> encodePngBase64(const RgbaImage&) const override {
        return std::string();
    }
};

// Times the stretches between consecutive checks.
struct CheckGaps {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double longestMs = 0;
    int checks = 0;
    int checksThisSlice = 0;
    int longestAt = 0; // the check that ended the longest stretch, counted from 0 in its slice
    tiko::ui::sheets::StopCheck check() {
        return tiko::ui::sheets::StopCheck([this] {
            const auto now = Clock::now();
            const double gap = std::chrono::duration<double, std::milli>(now - last).count();
            if (gap > longestMs) {
                longestMs = gap;
                longestAt = checksThisSlice;
            }
            last = now;
            ++checks;
            ++checksThisSlice;
            return false;
        });
    }
    void start() {
        last = Clock::now();
        checksThisSlice = 0;
    }
    void finish() { check().poll(); }
};

tiko::ui::sheets::SliceOptions fullErase() {
    tiko::ui::sheets::SliceOptions options;
    options.removeBackground = true;
    options.optimizeBackground = true;
    return options;
}

void SliceDecodedSheet(benchmark::State& state) {
    const RgbaImage sheet = greenSheet();
    NoEncoding codec;
    resetHighWater();
    const double before = residentNowMb();
    CheckGaps gaps;
    for (auto _ : state) {
        RgbaImage copy = sheet; // the slicer works on its own copy, as it does after decoding
        gaps.start();
        auto result =
            tiko::ui::sheets::sliceSheetImage(std::move(copy), fullErase(), codec, gaps.check());
        gaps.finish();
        if (!result.ok() || result->cells.size() != 32 || !result->removedBackground) {
            state.SkipWithError("slicing failed");
        }
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_peak_MB"] = residentHighWaterMb();
    state.counters["longest_check_gap_ms"] = gaps.longestMs;
    state.counters["longest_gap_ends_at_check"] = gaps.longestAt;
    state.counters["checks_per_slice"] = double(gaps.checks) / double(state.iterations());
}
BENCHMARK(SliceDecodedSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

void SlicePngFileToPngCells(benchmark::State& state) {
    const std::string bytes = pngBytes(greenSheet());
    tiko::ui::sheets::QtSheetCodec codec;
    resetHighWater();
    const double before = residentNowMb();
    CheckGaps gaps;
    for (auto _ : state) {
        gaps.start();
        auto result = tiko::ui::sheets::sliceSheetFile(bytes, fullErase(), codec, gaps.check());
        gaps.finish();
        if (!result.ok() || result->cells.size() != 32) {
            state.SkipWithError(result.ok() ? "wrong cells" : result.error().c_str());
        }
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["rss_before_MB"] = before;
    state.counters["rss_peak_MB"] = residentHighWaterMb();
    state.counters["longest_check_gap_ms"] = gaps.longestMs;
    state.counters["longest_gap_ends_at_check"] = gaps.longestAt;
}
BENCHMARK(SlicePngFileToPngCells)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
