// The generator built with the optimiser and fused multiply-add, drawing with the raster
// engine's SIMD paths switched off (see CMakeLists.txt): the pictures come out with other bytes
// and must still count as the committed pack.
#include "pack_compare.h"
#include "pack_writer.h"
#include "support/scratch_dir.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <iostream>

namespace {

TEST(ArtgenOtherCodePath, RegeneratedPackMatchesTheCommittedPack) {
    int argc = 3;
    char name[] = "artgen_other_code_path_tests";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* argv[] = {name, platform, offscreen, nullptr};
    const QGuiApplication app(argc, argv);
    const tiko::test::ScratchDir scratch;
    const auto out = scratch / "pack";
    const tiko::Status status = tiko::artgen::writeBuiltInPack(out);
    ASSERT_TRUE(status.ok()) << status.error();
    const auto result = tiko::test::comparePacks(TIKO_CHARACTERS_DIR, out);
    EXPECT_TRUE(result.same()) << result.describe();
    std::cout << "[ pack     ] " << result.describe() << "\n";
}

} // namespace
