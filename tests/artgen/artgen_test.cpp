/*
 * Checks a generated pack of character pictures, manifests, icons and sounds against the committed
 * folder at TIKO_CHARACTERS_DIR. One group of tests draws a pack, or copies the committed one and
 * alters it, inside a scratch folder, then passes both folders to comparePacks. The other group
 * opens committed files directly and measures sizes, transparency, outlines, colours and WAV
 * headers. Small helpers above the fixture do the loading and measuring, and the fixture holds the
 * one Qt application the tests share. No test writes to the committed folder.
 */
#include "base/atomic_file.h"
#include "pack_compare.h"
#include "pack_writer.h"
#include "support/scratch_dir.h"
#include "tobble_animations.h"
#include "wav_synth.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both pictures of a comparison get one pixel format here, whatever their files use. A file that
// cannot be decoded gives a null image of size 0x0, not an error.
QImage loadPicture(const fs::path& file) {
    return QImage(QString::fromStdString(file.string()))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Records a failure for an unreadable file but lets the test go on with a null value. Text that is
// not JSON gives a discarded value instead of an exception, so callers notice it through their own
// checks.
nlohmann::json readJson(const fs::path& file) {
    const auto text = tiko::readWholeFile(file);
    EXPECT_TRUE(text.ok()) << file;
    return text.ok() ? nlohmann::json::parse(text.value(), nullptr, false) : nlohmann::json();
}

// How far apart two drawings of the same pose are: the share of the frame that is covered in
// one and not in the other, and the mean colour distance where both are covered. Edge rounding
// moves neither measure by more than a fraction of a percent or a few levels.
struct LookDistance {
    // From 0 to 1, as a share of the whole frame, empty pixels included.
    double silhouette = 0;
    // Sum of the red, green and blue differences averaged over pixels, so from 0 to 765.
    double colour = 0;
};

// Walks the width and height of a, so b must be at least as large.
LookDistance lookDistance(const QImage& a, const QImage& b) {
    long shapeOnly = 0;
    long both = 0;
    double colour = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const bool inA = qAlpha(p) > 128;
            const bool inB = qAlpha(q) > 128;
            // Alpha above 128 counts as covered. A pixel covered in both pictures but not fully
            // opaque in both adds to neither count, which keeps soft edges out of the colour mean.
            if (inA != inB) {
                ++shapeOnly;
            } else if (inA && qAlpha(p) == 255 && qAlpha(q) == 255) {
                ++both;
                colour += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q));
            }
        }
    }
    // Two drawings that share no opaque pixel get colour 0 instead of a division by zero.
    return {double(shapeOnly) / (double(a.width()) * a.height()),
            both > 0 ? colour / double(both) : 0};
}

// Reads a little-endian number of up to 4 bytes, starting at the highest byte. The bytes 44 AC 00
// 00 (hex) give 0, 0, AC, then AC44, which is 44100. The caller must make sure that all the bytes
// lie inside s.
std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        // Without the unsigned cast, a byte such as AC could be negative where char is signed and
        // would fill the upper bits with ones.
        v = (v << 8) | static_cast<unsigned char>(s[at + std::size_t(i)]);
    }
    return v;
}

// Qt allows a single application object at a time, so it is made once before the first test of the
// suite and deleted after the last.
class Artgen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QGuiApplication keeps references to argc and argv, so these must outlive this function;
        // locals on the stack would dangle.
        static int argc = 1;
        static char name[] = "artgen_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() { delete app_; }
    static QGuiApplication* app_;
    // The other checks read the committed pack, which the first test proves to be what the
    // generator draws.
    const fs::path dir_ = TIKO_CHARACTERS_DIR;
};

QGuiApplication* Artgen::app_ = nullptr;

TEST_F(Artgen, RegeneratedPackMatchesTheCommittedPack) {
    const tiko::test::ScratchDir scratch;
    const fs::path out = scratch / "pack";
    const tiko::Status status = tiko::artgen::writeBuiltInPack(out);
    // Stops here on a failed write, so a half-written pack is not compared.
    ASSERT_TRUE(status.ok()) << status.error();
    const auto result = tiko::test::comparePacks(dir_, out);
    EXPECT_TRUE(result.same()) << result.describe();
    // Printed on success too, so the log shows how close the match was.
    std::cout << "[ pack     ] " << result.describe() << "\n";
}

// A copy of the committed pack with one change; the comparison must name the changed file.
TEST_F(Artgen, PackComparisonCatchesEveryKindOfChange) {
    using Change = std::function<void(const fs::path&)>;
    // The ASSERT leaves only this lambda, which therefore returns void; the calling test carries
    // on with the failure recorded.
    const auto overwrite = [](const fs::path& file, const std::string& bytes) {
        ASSERT_TRUE(tiko::writeFileAtomically(file, bytes).ok()) << file;
    };
    // The first idle frame drawn again with one part of the pose changed.
    const auto redrawIdle = [&](std::function<void(tiko::artgen::Pose&)> tweak) -> Change {
        // tweak is captured by copy because it must outlive the call to redrawIdle; overwrite
        // lives until the end of the test, so a reference is enough.
        return [&overwrite, tweak](const fs::path& pack) {
            for (const auto& a : tiko::artgen::tobbleAnimations()) {
                if (a.name == "idle") {
                    // A copy, so the tweak touches this one drawing and not the animation's own
                    // pose.
                    tiko::artgen::Pose pose = a.poses.front();
                    tweak(pose);
                    overwrite(pack / "tobble/idle/001.png",
                              tiko::artgen::encodePng(
                                  tiko::artgen::renderFrame(tiko::artgen::tobble().look, pose)));
                }
            }
        };
    };
    struct Row {
        const char* what;
        // The path, relative to the pack, that must be the one reported failure.
        const char* file;
        Change change;
    };
    const Row rows[] = {
        {"the front arm raised by a few pixels at the hand", "tobble/idle/001.png",
         redrawIdle([](tiko::artgen::Pose& pose) { pose.front.angle += 9; })},
        {"the front foot moved forward 3 px", "tobble/idle/001.png",
         redrawIdle([](tiko::artgen::Pose& pose) { pose.frontFoot.x += 3; })},
        {"one byte of the manifest", "tobble/character.json",
         [&](const fs::path& pack) {
             std::string text = tiko::readWholeFile(pack / "tobble/character.json").value();
             // Needs this exact text in the manifest, spacing included. Its opening quote becomes
             // a space, so the length stays the same and one byte differs.
             text[text.find("\"fps\": 6")] = ' ';
             overwrite(pack / "tobble/character.json", text);
         }},
        {"one sample of a sound", "sounds/alarm-alert.wav",
         [&](const fs::path& pack) {
             std::string wav = tiko::readWholeFile(pack / "sounds/alarm-alert.wav").value();
             // Flipping the lowest bit changes the byte whatever its value was.
             wav[wav.size() / 2] = char(wav[wav.size() / 2] ^ 1);
             overwrite(pack / "sounds/alarm-alert.wav", wav);
         }},
        {"a missing frame", "tobble/walk/002.png",
         [](const fs::path& pack) { fs::remove(pack / "tobble/walk/002.png"); }},
        {"a file the generator does not write", "tobble/idle/009.png",
         [&](const fs::path& pack) {
             // The picture itself is a valid frame, so only the extra file name can give it away.
             fs::copy_file(pack / "tobble/idle/001.png", pack / "tobble/idle/009.png");
         }},
        {"the icon drawn at another size", "icons/tiko-mer-44.png",
         [&](const fs::path& pack) {
             overwrite(pack / "icons/tiko-mer-44.png",
                       tiko::artgen::encodePng(tiko::artgen::renderIcon().scaled(48, 48)));
         }},
        {"the smallest desktop icon reduced from the largest",
         "icons/hicolor/16x16/apps/com.tiko.mer.png",
         [&](const fs::path& pack) {
             // The size stays 16x16, so only the pixels can reveal this change.
             overwrite(pack / tiko::artgen::appIconFile(16),
                       tiko::artgen::encodePng(tiko::artgen::renderAppIcon(512).scaled(
                           16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh copy for each row keeps the changes from piling up, which the count of exactly
        // one failure depends on.
        const tiko::test::ScratchDir scratch;
        const fs::path copy = scratch / "pack";
        fs::copy(dir_, copy, fs::copy_options::recursive);
        row.change(copy);
        const auto result = tiko::test::comparePacks(dir_, copy);
        // Must stop on a mismatch, because the next check reads the first failure.
        ASSERT_EQ(result.failures.size(), 1u) << result.describe();
        EXPECT_EQ(result.failures[0].file, row.file) << result.describe();
    }
}

// Re-encoding the same pixels with other settings changes every byte but no pixel.
TEST_F(Artgen, PackComparisonLooksAtPixelsNotBytes) {
    const tiko::test::ScratchDir scratch;
    const fs::path copy = scratch / "pack";
    fs::copy(dir_, copy, fs::copy_options::recursive);
    const fs::path frame = copy / "tobble/idle/001.png";
    // The picture is fully decoded into memory here, before the save writes over the same path.
    const QImage image(QString::fromStdString(frame.string()));
    // PNG is lossless: the quality value sets only how hard it compresses, so the pixels survive.
    ASSERT_TRUE(image.save(QString::fromStdString(frame.string()), "png", 100));
    const auto result = tiko::test::comparePacks(dir_, copy);
    EXPECT_TRUE(result.same()) << result.describe();
    EXPECT_EQ(result.picturesWithOtherBytes, 1);
    ASSERT_TRUE(result.worstPicture);
    // The other pictures are plain copies, so the largest difference in the whole pack is 0.
    EXPECT_EQ(result.worstPicture->worstChannel, 0);
}

TEST_F(Artgen, TheIndexListsTobbleThenItsCousin) {
    const auto index = readJson(dir_ / "index.json");
    ASSERT_TRUE(index.is_array());
    std::vector<std::string> ids;
    for (const auto& entry : index) {
        ids.push_back(entry["id"].get<std::string>());
        EXPECT_EQ(entry["thumbnail"], ids.back() + "/thumbnail.png");
        EXPECT_EQ(readJson(dir_ / ids.back() / "character.json")["name"], entry["name"]);
    }
    // Compares the order as well as the names.
    EXPECT_EQ(ids, (std::vector<std::string>{"tobble", "wimble"}));
    EXPECT_EQ(index[1]["name"], "Tiko Wimble");
}

TEST_F(Artgen, EveryFrameIs256SquareWithAlphaAndCountsMatchTheManifest) {
    for (const char* pack : {"tobble", "wimble"}) {
        SCOPED_TRACE(pack);
        const auto manifest = readJson(dir_ / pack / "character.json");
        EXPECT_EQ(manifest["id"], pack);
        ASSERT_EQ(manifest["animations"].size(), 36u);
        // A set, so a frame used by several animations is counted and decoded once.
        std::set<std::string> frames;
        for (const auto& [name, entry] : manifest["animations"].items()) {
            for (const auto& f : entry["frames"]) {
                frames.insert(f.get<std::string>());
            }
        }
        EXPECT_EQ(frames.size(), 128u);
        for (const std::string& f : frames) {
            const QImage image(QString::fromStdString((dir_ / pack / f).string()));
            ASSERT_FALSE(image.isNull()) << f;
            EXPECT_EQ(image.size(), QSize(256, 256)) << f;
            EXPECT_TRUE(image.hasAlphaChannel()) << f;
            // Corners stay transparent: the art is a cut-out, not a tile.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << f;
            EXPECT_EQ(qAlpha(image.pixel(255, 0)), 0) << f;
        }
        const QImage thumb(QString::fromStdString((dir_ / pack / "thumbnail.png").string()));
        EXPECT_EQ(thumb.size(), QSize(128, 128));
    }
    // Both play the same animations at the same timings.
    auto timings = [&](const char* pack) {
        auto animations = readJson(dir_ / pack / "character.json")["animations"];
        for (auto& [name, entry] : animations.items()) {
            for (auto& f : entry["frames"]) {
                // Drops the part before the first slash: idle/001.png becomes /001.png. A path
                // without a slash would make substr throw.
                f = f.get<std::string>().substr(f.get<std::string>().find('/'));
            }
        }
        // The rest of each entry stays as it was, so the comparison below covers every other field
        // and the number and order of frames.
        return animations;
    };
    EXPECT_EQ(timings("wimble"), timings("tobble"));
    const QImage icon(QString::fromStdString((dir_ / "icons" / "tiko-mer-44.png").string()));
    EXPECT_EQ(icon.size(), QSize(44, 44));
    EXPECT_TRUE(icon.hasAlphaChannel());
}

// The desktop's icon theme takes a picture from the folder named for its size and shows it on
// any background: every size is there, at its size, cut out at the top corners.
TEST_F(Artgen, TheDesktopIconComesInEveryThemeSize) {
    std::set<std::string> folders;
    for (const auto& e : fs::directory_iterator(dir_ / "icons" / "hicolor")) {
        folders.insert(e.path().filename().string());
    }
    // An exact match: an extra folder fails as well as a missing one.
    EXPECT_EQ(folders, (std::set<std::string>{"16x16", "32x32", "48x48", "64x64", "128x128",
                                              "256x256", "512x512"}));
    for (const int size : tiko::artgen::kAppIconSizes) {
        SCOPED_TRACE(size);
        const QImage icon(
            QString::fromStdString((dir_ / tiko::artgen::appIconFile(size)).string()));
        // Stops on a wrong size, since the pixel reads below rely on it.
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, 0)), 0);
        // Not a speck in an empty square either: the character covers a good part of it.
        int covered = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                covered += qAlpha(icon.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        // Integer division: at size 16 the limit is 256 / 3 = 85, so at least 86 pixels must be
        // covered.
        EXPECT_GT(covered, size * size / 3);
    }
}

TEST_F(Artgen, FeetRestOnTheGroundLineInsideTheHitbox) {
    // The idle frame's lowest opaque row sits on y ≈ 250, and the body's opaque columns at
    // mid-height stay within the hitbox (x 0.218..0.742 of 256).
    for (const char* pack : {"tobble", "wimble"}) {
        SCOPED_TRACE(pack);
        const QImage idle(QString::fromStdString((dir_ / pack / "idle" / "001.png").string()));
        int lowest = -1;
        // Scans upwards from the bottom row. The break leaves only the inner loop; the test on
        // lowest ends the outer one.
        for (int y = 255; y >= 0 && lowest < 0; --y) {
            for (int x = 0; x < 256; ++x) {
                if (qAlpha(idle.pixel(x, y)) > 200) {
                    lowest = y;
                    break;
                }
            }
        }
        // Accepts rows 247 to 253. A frame with no opaque pixel leaves -1 and fails.
        EXPECT_NEAR(lowest, 250, 3);
        // Both start beyond the opposite edge, so the first opaque column replaces both.
        int left = 256;
        int right = -1;
        for (int x = 0; x < 256; ++x) {
            if (qAlpha(idle.pixel(x, 150)) > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // The products 55.8 and 189.95 are cut to 55 and 189, and the right side gets one more, so
        // columns 55 to 190 pass.
        EXPECT_GE(left, int(0.218 * 256));
        EXPECT_LE(right, int(0.742 * 256) + 1);
    }
}

// The cousin must read as another character when the two stand side by side: another outline
// (ears, sprout, tail, scarf) and other colours, not tobble with a few pixels changed.
TEST_F(Artgen, TheCousinLooksUnlikeTobble) {
    for (const char* file : {"idle/001.png", "walk/003.png", "thumbnail.png"}) {
        SCOPED_TRACE(file);
        const QImage tobble = loadPicture(dir_ / "tobble" / file);
        const QImage cousin = loadPicture(dir_ / "wimble" / file);
        ASSERT_EQ(tobble.size(), cousin.size());
        const LookDistance apart = lookDistance(tobble, cousin);
        // In a 256x256 frame this means at least 984 of 65536 pixels differ in coverage.
        EXPECT_GT(apart.silhouette, 0.015);
        // Equal to an average of 40 levels in each of the three channels.
        EXPECT_GT(apart.colour, 120);
        std::cout << "[ apart    ] " << file << ": silhouette " << apart.silhouette << ", colour "
                  << apart.colour << "\n";
    }
    // The measure tells characters apart, not poses: two idle frames of tobble stay below it.
    const LookDistance same = lookDistance(loadPicture(dir_ / "tobble/idle/001.png"),
                                           loadPicture(dir_ / "tobble/idle/002.png"));
    // The same two limits as in the loop above; change them together, or the contrast between
    // characters and poses is no longer shown.
    EXPECT_LT(same.silhouette, 0.015);
    EXPECT_LT(same.colour, 120);
}

TEST_F(Artgen, SoundsAreMono16BitWavsOfTheRightLength) {
    struct Case {
        const char* file;
        double seconds;
    };
    for (const Case& c : {Case{"reminder-chime.wav", 0.81}, Case{"alarm-alert.wav", 0.77}}) {
        const auto wav = tiko::readWholeFile(dir_ / "sounds" / c.file);
        ASSERT_TRUE(wav.ok()) << c.file;
        const std::string& s = wav.value();
        // The header reads below reach up to byte 43.
        ASSERT_GE(s.size(), 44u);
        EXPECT_EQ(s.substr(0, 4), "RIFF");
        EXPECT_EQ(s.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(s, 20, 2), 1u);     // PCM
        EXPECT_EQ(le(s, 22, 2), 1u);     // mono
        EXPECT_EQ(le(s, 24, 4), 44100u); // sample rate
        EXPECT_EQ(le(s, 34, 2), 16u);    // bits
        // The RIFF size field leaves out its own 4 bytes and the 4 before it.
        EXPECT_EQ(le(s, 4, 4), s.size() - 8);
        // Data bytes / 2 bytes per sample / samples per second: 71442 bytes are 35721 samples, or
        // 0.81 s. This expects the data chunk right after a 16-byte format block.
        const double seconds = double(le(s, 40, 4)) / 2 / 44100;
        EXPECT_NEAR(seconds, c.seconds, 0.01) << c.file;
        // Audible, not clipped.
        int peak = 0;
        // Samples start after the 44-byte header; the bound skips an odd last byte instead of
        // reading past the end.
        for (std::size_t i = 44; i + 1 < s.size(); i += 2) {
            // The narrowing restores the sign: bytes FF FF read as 65535 and become -1.
            const auto v = static_cast<std::int16_t>(le(s, i, 2));
            peak = std::max(peak, std::abs(int(v)));
        }
        EXPECT_GT(peak, 6000) << c.file;
        // A single sample at full scale, positive or negative, fails.
        EXPECT_LT(peak, 32767) << c.file;
    }
}

} // namespace
