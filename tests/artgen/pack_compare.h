#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tiko::test {

// How far a decoded picture may stray from the committed one and still count as the same
// drawing. The raster engine's floating-point and SIMD paths differ between CPUs and builds, so
// anti-aliased edges move by a few levels; a moved limb or a changed colour moves whole areas.
struct PixelTolerance {
    int channel = 10;      // largest difference of one premultiplied channel, 0..255
    double share = 0.0015; // share of a picture's pixels allowed beyond `channel`
};

struct FileDifference {
    std::string file;     // relative to the pack's folder
    std::string what;     // why it differs, for the failure message
    int worstChannel = 0; // pictures: the largest channel difference
    double share = 0;     // pictures: the share of pixels beyond the tolerance
};

struct PackComparison {
    std::vector<FileDifference> failures;
    // The picture furthest from the committed one, within the tolerance or not.
    std::optional<FileDifference> worstPicture;
    int pictures = 0;
    int picturesWithOtherBytes = 0;

    bool same() const { return failures.empty(); }
    std::string describe() const;
};

// Compares a pack folder with the committed one: both list the same files; every file but a
// PNG is byte for byte the same (manifests, index and sounds are drawn without floating point
// rounding that depends on the machine); every PNG decodes to the same size and pixels within
// the tolerance.
PackComparison comparePacks(const std::filesystem::path& committed,
                            const std::filesystem::path& generated, PixelTolerance tolerance = {});

} // namespace tiko::test
