// Cutting a 4096 × 4096 sheet into 8 × 4 cells with the green background and its halo erased:
// the slicing passes alone, and the whole way from PNG bytes to PNG cells. Besides the time it
// reports the process's resident high-water mark and the longest stretch between two
// cancellation checks (how long a cancelled slice can keep running).
#include "ui/settings/sheets/qt_sheet_codec.h"
#include "ui/settings/sheets/sheet_slicer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>
#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace {

using tiko::ui::sheets::RgbaImage;

constexpr int kSide = 4096;

void paint(RgbaImage& image, int x0, int y0, int x1, int y1, std::array<std::uint8_t, 4> c) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            std::copy(c.begin(), c.end(), image.at(x, y));
        }
    }
}

// 32 figures on flat green, each with an outline, a green shirt and a bled green edge.
RgbaImage greenSheet() {
    RgbaImage sheet = RgbaImage::transparent(kSide, kSide);
    paint(sheet, 0, 0, kSide, kSide, {0x00, 0xb1, 0x40, 255});
    const int cw = kSide / 8;
    const int rh = kSide / 4;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int x0 = c * cw + cw / 8, x1 = (c + 1) * cw - cw / 8;
            const int y0 = r * rh + rh / 8, y1 = (r + 1) * rh - rh / 10;
            paint(sheet, x0 - 2, y0 - 2, x1 + 2, y1 + 2, {120, 170, 110, 255}); // bleed
            paint(sheet, x0, y0, x1, y1, {59, 44, 74, 255});                    // outline
            paint(sheet, x0 + 6, y0 + 6, x1 - 6, y1 - 6, {255, 176, 94, 255});  // fur
            paint(sheet, x0 + 60, y1 - 300, x1 - 60, y1 - 120, {0x22, 0xb1, 0x4c, 255});
        }
    }
    return sheet;
}

std::string pngBytes(const RgbaImage& sheet) {
    const QImage image(sheet.pixels.data(), sheet.width, sheet.height, sheet.width * 4,
                       QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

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

// The resident high-water mark since the last reset. Linux lets a process reset it (writing 5
// to /proc/self/clear_refs), so the fixture's own peak does not hide the slicer's; elsewhere
// it is the process's whole-life peak.
void resetHighWater() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double residentHighWaterMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0; // kB
        }
    }
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
#else
    return 0;
#endif
}

double residentNowMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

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
