/*
 * Feeds a table of sound names, paths and URLs to the static resolver and compares each answer, as
 * text, with the expected URL or with a refusal.
 */
#include "support/scratch_dir.h"
#include "ui/companion/sound/qt_sound_output.h"

#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

// The page plays its own sounds and readable local files, and never fetches anything.
TEST(QtSoundOutput, OnlyTheBuiltInSoundsAndReadableLocalFilesResolve) {
    test::ScratchDir dir;
    const std::filesystem::path file = dir / "bell.wav";
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // any row is resolved. Four bytes are no complete WAV: resolving does not depend on decoding.
    std::ofstream(file) << "RIFF";
    const std::string path = file.string();
    const std::string fileUrl =
        QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
    struct Row {
        std::string url;
        std::optional<std::string> resolved;
    };
    // The folder exists but is refused, and so is "bell.wav", which lacks the scratch folder's
    // path.
    for (const Row& row : {
             Row{"reminder-chime", "qrc:/sounds/reminder-chime.wav"},
             Row{"alarm-alert", "qrc:/sounds/alarm-alert.wav"},
             Row{"qrc:/sounds/alarm-alert.wav", "qrc:/sounds/alarm-alert.wav"},
             Row{"qrc:/sounds/no-such-sound.wav", std::nullopt},
             Row{path, fileUrl},
             Row{fileUrl, fileUrl},
             Row{(dir / "missing.wav").string(), std::nullopt},
             Row{dir.path().string(), std::nullopt},
             Row{"bell.wav", std::nullopt},
             Row{"https://example.com/bell.wav", std::nullopt},
             Row{"doorbell", std::nullopt},
         }) {
        SCOPED_TRACE(row.url);
        const std::optional<QUrl> resolved = QtSoundOutput::resolve(row.url);
        // A mismatch ends the whole test here, which also keeps the dereference of row.resolved
        // below from meeting an empty optional.
        ASSERT_EQ(resolved.has_value(), row.resolved.has_value());
        if (resolved) {
            EXPECT_EQ(resolved->toString().toStdString(), *row.resolved);
        }
    }
}

} // namespace
} // namespace tiko::ui
