/*
 * Checks which files the avatar code agrees to read. The fixture builds a small data folder with a
 * real image in each avatar folder and one outside them; the tests then ask AssetScope about paths
 * directly, and PackFrameReader about the same files through URLs. The helpers at the end assemble
 * a PNG by hand, so that a tiny file can declare an enormous picture.
 */
#include "support/scratch_dir.h"
#include "ui/shared/characters/frame_reader.h"
#include "ui/shared/characters/frame_url.h"

#include <QBuffer>
#include <QImage>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tiko::ui;
namespace fs = std::filesystem;

namespace {

class FileSafety : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "data" / "avatars" / "cat");
        fs::create_directories(root_ / "data" / "avatar-poses" / "tobble" / "p");
        fs::create_directories(root_ / "outside");
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(Qt::red);
        img.save(
            QString::fromStdString((root_ / "data" / "avatars" / "cat" / "idle.png").string()));
        img.save(QString::fromStdString((root_ / "outside" / "secret.png").string()));
        img.save(QString::fromStdString(
            (root_ / "data" / "avatar-poses" / "tobble" / "p" / "sit-01.png").string()));
    }
    fs::path data() const { return root_ / "data"; }
    tiko::test::ScratchDir scratch_;
    // Initialised from scratch_, so it must stay declared below it: members are built in
    // declaration order.
    const fs::path root_ = scratch_.path();
};

TEST_F(FileSafety, ScopeAllowsOnlyRealFilesBelowTheAvatarFolders) {
    const AssetScope scope = AssetScope::forDataFolder(data());
    EXPECT_TRUE(scope.allows(data() / "avatars" / "cat" / "idle.png"));
    EXPECT_TRUE(scope.allows(data() / "avatar-poses" / "tobble" / "p" / "sit-01.png"));
    EXPECT_FALSE(scope.allows(root_ / "outside" / "secret.png"));
    // The three ".." steps climb from cat to avatars, data and root_, so the path begins inside an
    // allowed folder but names the outside file.
    EXPECT_FALSE(
        scope.allows(data() / "avatars" / "cat" / ".." / ".." / ".." / "outside" / "secret.png"));
    EXPECT_FALSE(scope.allows(data() / "avatars"));                      // the folder itself
    EXPECT_FALSE(scope.allows(data() / "avatars" / "cat" / "none.png")); // missing
    EXPECT_FALSE(scope.allows("avatars/cat/idle.png"));                  // relative

    // Links that lead out of the folder are refused; so is a sibling with a similar prefix.
    fs::create_symlink(root_ / "outside" / "secret.png", data() / "avatars" / "cat" / "link.png");
    // Here the last path component is an ordinary file and its parent is the link, so checking the
    // last component alone would miss it.
    fs::create_directory_symlink(root_ / "outside", data() / "avatars" / "dirlink");
    EXPECT_FALSE(scope.allows(data() / "avatars" / "cat" / "link.png"));
    EXPECT_FALSE(scope.allows(data() / "avatars" / "dirlink" / "secret.png"));
    fs::create_directories(data() / "avatars-evil");
    // A real file is needed here, or the refusal could simply mean that it is missing.
    fs::copy_file(root_ / "outside" / "secret.png", data() / "avatars-evil" / "x.png");
    EXPECT_FALSE(scope.allows(data() / "avatars-evil" / "x.png"));
}

TEST_F(FileSafety, ReaderReadsOnlyAllowedFiles) {
    PackFrameReader reader(AssetScope::forDataFolder(data()));
    // The stored image is 8x8, so a 4x4 result shows that the requested size was applied.
    const auto ok =
        reader.read(userFileUrl(data() / "avatars" / "cat" / "idle.png", "3"), QSize(4, 4));
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok.value().size(), QSize(4, 4));
    const auto out = reader.read(userFileUrl(root_ / "outside" / "secret.png", "3"), {});
    ASSERT_FALSE(out.ok());
    EXPECT_NE(out.error().find("outside the avatar folders"), std::string::npos);
    EXPECT_FALSE(reader.read("https://example.com/x.png", {}).ok());
}

// PNG readers check this sum for each chunk. It goes bit by bit: 0u - (c & 1u) is all ones when
// the low bit is set and zero otherwise, so the constant is mixed in without a branch.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) {
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
    }
    return c ^ 0xffffffffu;
}

// PNG numbers are big-endian: 30000 is 0x7530 and becomes 00 00 75 30.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}

// The length counts the data alone, while the checksum covers type and data. An empty IEND gives
// length 0, the type, then AE 42 60 82.
std::string chunk(const std::string& type, const std::string& data) {
    return be32(std::uint32_t(data.size())) + type + data + be32(crc32(type + data));
}

TEST_F(FileSafety, HugeDeclaredImageIsRefusedBeforeDecoding) {
    // A few dozen bytes that claim 30000 × 30000 pixels.
    const std::string ihdr = be32(30000) + be32(30000) + std::string("\x08\x06\x00\x00\x00", 5);
    // The explicit lengths keep zero bytes that would otherwise end the string early.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
                            chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
                            chunk("IEND", "");
    const fs::path file = data() / "avatars" / "cat" / "huge.png";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(file, std::ios::binary) << png;
    PackFrameReader reader(AssetScope::forDataFolder(data()));
    const auto start = std::chrono::steady_clock::now();
    const auto r = reader.read(userFileUrl(file, "1"), {});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("too large"), std::string::npos) << r.error();
    // Backs up the message check: refusing must be quick, not follow work on 900 million pixels.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // Not an image at all.
    std::ofstream(data() / "avatars" / "cat" / "text.png") << "hello";
    EXPECT_FALSE(reader.read(userFileUrl(data() / "avatars" / "cat" / "text.png", "1"), {}).ok());
}

} // namespace
