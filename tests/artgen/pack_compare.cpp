/*
 * Decides whether two pack folders hold the same art. It lists the files below both, reports names
 * found on one side only, then compares the shared files: pictures by their decoded pixels within
 * a tolerance, everything else byte by byte. Failures are collected rather than stopping at the
 * first one, and the picture furthest off is kept even when it passes. The text made from the
 * result serves both failure messages and the log of a good run.
 */
#include "pack_compare.h"

#include "base/atomic_file.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace tiko::test {
namespace fs = std::filesystem;

namespace {

// Paths are relative and use forward slashes on every platform, so names from the two folders can
// be compared as text. The set sorts them, which gives failures a steady order. A folder that does
// not exist throws.
std::set<std::string> filesBelow(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) {
            out.insert(fs::relative(e.path(), root).generic_string());
        }
    }
    return out;
}

// The ending is case-sensitive, so "a.PNG" would be compared as bytes.
bool isPicture(const std::string& rel) {
    return rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".png") == 0;
}

// Data that does not decode gives a null image, which the caller checks. The fixed 32-bit format
// is what allows the scan lines to be read as QRgb.
QImage decode(const std::string& bytes) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "png");
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::string percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f%%", share * 100);
    return buf;
}

// Measures the difference but does not judge it: the caller sets the share against the tolerance.
// The first picture is the committed one, and the messages rely on that order.
FileDifference comparePictures(const std::string& rel, const std::string& a, const std::string& b,
                               const PixelTolerance& tolerance) {
    FileDifference d{rel, {}, 0, 0};
    const QImage x = decode(a);
    const QImage y = decode(b);
    if (x.isNull() || y.isNull()) {
        d.what = x.isNull() ? "the committed file does not decode" : "the new file does not decode";
        // Without comparable pixels the difference is set to the maximum, so the picture ranks as
        // furthest off and fails any tolerated share below 1.
        d.worstChannel = 255;
        d.share = 1;
        return d;
    }
    if (x.size() != y.size()) {
        d.what = "size " + std::to_string(y.width()) + "x" + std::to_string(y.height()) +
                 " instead of " + std::to_string(x.width()) + "x" + std::to_string(x.height());
        d.worstChannel = 255;
        d.share = 1;
        return d;
    }
    long beyond = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int diff = std::max({std::abs(qAlpha(p[col]) - qAlpha(q[col])),
                                       std::abs(qRed(p[col]) - qRed(q[col])),
                                       std::abs(qGreen(p[col]) - qGreen(q[col])),
                                       std::abs(qBlue(p[col]) - qBlue(q[col]))});
            d.worstChannel = std::max(d.worstChannel, diff);
            // A difference equal to the limit still passes: with 10 levels, 10 is fine and 11
            // counts.
            if (diff > tolerance.channel) {
                ++beyond;
            }
        }
    }
    // With the default share of 0.0015, a picture of 256 by 256 may have 98 pixels beyond the
    // limit, and 99 fail.
    d.share = double(beyond) / (double(x.width()) * x.height());
    d.what = "pixels beyond " + std::to_string(tolerance.channel) + " levels: " + percent(d.share) +
             " (allowed " + percent(tolerance.share) + "), largest channel difference " +
             std::to_string(d.worstChannel);
    return d;
}

// The share decides first and the largest channel difference only breaks a tie. Equal pictures are
// not further off, so the first one found stays.
bool furtherOff(const FileDifference& a, const FileDifference& b) {
    return a.share != b.share ? a.share > b.share : a.worstChannel > b.worstChannel;
}

} // namespace

PackComparison comparePacks(const fs::path& committed, const fs::path& generated,
                            PixelTolerance tolerance) {
    PackComparison out;
    const auto want = filesBelow(committed);
    const auto have = filesBelow(generated);
    for (const std::string& rel : want) {
        if (!have.count(rel)) {
            out.failures.push_back({rel, "missing from the generated pack", 0, 0});
        }
    }
    for (const std::string& rel : have) {
        if (!want.count(rel)) {
            out.failures.push_back({rel, "not in the committed pack", 0, 0});
        }
    }
    for (const std::string& rel : want) {
        // Already reported above as missing, so it must not be read and reported again.
        if (!have.count(rel)) {
            continue;
        }
        const auto a = readWholeFile(committed / rel);
        const auto b = readWholeFile(generated / rel);
        if (!a.ok() || !b.ok()) {
            out.failures.push_back({rel, "unreadable", 0, 0});
            continue;
        }
        if (!isPicture(rel)) {
            if (a.value() != b.value()) {
                out.failures.push_back({rel, "bytes differ", 0, 0});
            }
            continue;
        }
        ++out.pictures;
        // Equal bytes mean equal pixels, which saves decoding. Such pictures are counted but never
        // become the furthest one.
        if (a.value() == b.value()) {
            continue;
        }
        ++out.picturesWithOtherBytes;
        FileDifference d = comparePictures(rel, a.value(), b.value(), tolerance);
        if (!out.worstPicture || furtherOff(d, *out.worstPicture)) {
            // Has to be a copy made before the move below, which empties the strings of d.
            out.worstPicture = d;
        }
        if (d.share > tolerance.share) {
            out.failures.push_back(std::move(d));
        }
    }
    return out;
}

std::string PackComparison::describe() const {
    std::string text = std::to_string(pictures) + " pictures, " +
                       std::to_string(picturesWithOtherBytes) + " with other bytes";
    if (worstPicture) {
        text += "; furthest off: " + worstPicture->file + " (" + worstPicture->what + ")";
    }
    for (const FileDifference& f : failures) {
        text += "\n  " + f.file + ": " + f.what;
    }
    return text;
}

} // namespace tiko::test
