#pragma once

// What the sheet benchmarks share: a 4096 × 4096 sheet as an image model returns it, and the
// process's memory.
#include "ui/settings/sheets/rgba_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace tiko::bench {

using ui::sheets::RgbaImage;

inline constexpr int kSide = 4096;

inline void paint(RgbaImage& image, int x0, int y0, int x1, int y1, std::array<std::uint8_t, 4> c) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            std::copy(c.begin(), c.end(), image.at(x, y));
        }
    }
}

// 32 figures on flat green, each with an outline, a green shirt and a bled green edge.
inline RgbaImage greenSheet() {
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

inline std::string pngBytes(const RgbaImage& sheet) {
    const QImage image(sheet.pixels.data(), sheet.width, sheet.height, sheet.width * 4,
                       QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The resident high-water mark since the last reset. Linux lets a process reset it (writing 5
// to /proc/self/clear_refs), so the fixture's own peak does not hide the slicer's; elsewhere
// it is the process's whole-life peak.
inline void resetHighWater() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline double residentHighWaterMb() {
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

inline double residentNowMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

} // namespace tiko::bench
