/*
 * Releases the memory pages that hold the built-in characters and checks, by comparing a digest of
 * every file, that they still read back the same.
 */
#include "ui/shared/characters/built_in_pack_pages.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

using tiko::ui::releaseBuiltInPackPages;

std::map<QString, QByteArray> packDigests() {
    std::map<QString, QByteArray> digests;
    QDirIterator it(QStringLiteral(":/characters"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        digests[file.fileName()] =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return digests;
}

TEST(BuiltInPackPages, ReleasedPagesReadBackUnchanged) {
    const auto before = packDigests();
    // Without this, two empty maps would compare equal and the test would pass with no pack at
    // all.
    ASSERT_GT(before.size(), 100u);
    const std::size_t released = releaseBuiltInPackPages();
#if defined(__linux__)
    // Most of the pack's bytes are whole pages of the program file.
    EXPECT_GT(released, 1'000'000u);
#else
    EXPECT_EQ(released, 0u);
#endif
    // The maps compare names as well as digests, so a file that disappeared is noticed too.
    EXPECT_EQ(packDigests(), before);
    // And again, after they were read back.
    releaseBuiltInPackPages();
    EXPECT_EQ(packDigests(), before);
}

} // namespace
