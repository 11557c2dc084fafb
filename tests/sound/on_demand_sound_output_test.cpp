#include "support/mapped_files.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "ui/companion/sound/on_demand_sound_output.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace tiko::ui {
namespace {

const std::filesystem::path kModules = TIKO_MODULE_DIR;

// Whether a library whose file name holds `part` is mapped into this process. Only Linux tells
// so plainly; elsewhere the answer is "unknown" and the checks that need it are left out.
std::optional<bool> mapped(const std::string& part) {
#ifdef __linux__
    return test::mapsPathWith(part);
#else
    (void)part;
    return std::nullopt;
#endif
}

class OnDemandSound : public ::testing::Test {
protected:
    int argc_ = 1;
    char name_[22] = "on_demand_sound_tests";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
    test::PageLogCapture log_;
};

// Most runs never ring: the module stays out until a sound is played, even when the page stops
// its sounds on the way out. (That Qt Multimedia is not mapped before is checked by
// tiko_play_sound, in a process no other case has loaded the module into.)
TEST_F(OnDemandSound, TheModuleIsLoadedByTheFirstSoundOnly) {
    OnDemandSoundOutput sound(kModules, log_);
    sound.stopAll();
    EXPECT_FALSE(sound.loaded());

    std::vector<std::string> failed;
    sound.setFailureListener([&](const std::string& url) { failed.push_back(url); });
    EXPECT_TRUE(sound.play("reminder-chime", 0.5));
    EXPECT_TRUE(sound.loaded());
    EXPECT_NE(mapped("libQt6Multimedia"), std::optional<bool>(false));
    EXPECT_NE(mapped("tiko-mer-sound"), std::optional<bool>(false));

    // The built-in sounds are resources of the program, which the module reads as its own.
    EXPECT_TRUE(sound.play("alarm-alert", 1.0));
    EXPECT_TRUE(sound.play("qrc:/sounds/alarm-alert.wav", 1.0));
    EXPECT_FALSE(sound.play("qrc:/sounds/no-such-sound.wav", 1.0));
    // What the module cannot read is refused there; the loader itself has nothing to say.
    EXPECT_FALSE(sound.play("https://example.com/bell.wav", 1.0));
    sound.stopAll();
    EXPECT_TRUE(sound.play("reminder-chime", 0.5));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(failed.empty()) << failed.front() << " did not load";
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

// A file that exists but does not decode is only found out after play said yes: the module's
// output tells the listener, set here after the module was loaded.
TEST_F(OnDemandSound, ASoundThatDoesNotDecodeIsReportedThroughTheModule) {
    test::ScratchDir dir;
    const std::string broken = (dir / "broken.wav").string();
    std::ofstream(broken) << "not a sound at all";

    OnDemandSoundOutput sound(kModules, log_);
    ASSERT_TRUE(sound.play(broken, 0.5));
    std::vector<std::string> failed;
    sound.setFailureListener([&](const std::string& url) { failed.push_back(url); });
    QElapsedTimer timer;
    timer.start();
    while (failed.empty() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(failed, std::vector<std::string>{broken});
    EXPECT_FALSE(sound.play(broken, 0.5));
}

// Without a usable module every sound fails to play, as an unreadable one would, and the log
// says why once, not once per sound.
TEST_F(OnDemandSound, WithoutItsModuleEverySoundFailsAndOneWarningSaysWhy) {
    test::ScratchDir empty;
    test::ScratchDir wrongModule;
    std::filesystem::copy_file(TIKO_TEST_GREETER_MODULE,
                               moduleFile(wrongModule.path(), kSoundModuleName));
    struct Row {
        const char* what;
        std::filesystem::path folder;
        std::string why;
    };
    for (const Row& row : {Row{"no module", empty.path(),
                               moduleFile(empty.path(), kSoundModuleName).filename().string()},
                           Row{"a module of this build without sounds", wrongModule.path(),
                               std::string("has no ") + kCreateSoundOutputSymbol}}) {
        SCOPED_TRACE(row.what);
        test::PageLogCapture log;
        OnDemandSoundOutput sound(row.folder, log);
        int failures = 0;
        sound.setFailureListener([&](const std::string&) { ++failures; });
        sound.stopAll();
        EXPECT_TRUE(log.lines.empty()) << "stopping nothing tried to load the module";
        EXPECT_FALSE(sound.play("reminder-chime", 0.5));
        EXPECT_FALSE(sound.play("alarm-alert", 0.5));
        EXPECT_FALSE(sound.play("reminder-chime", 0.5));
        sound.stopAll();
        EXPECT_FALSE(sound.loaded());
        EXPECT_EQ(failures, 0);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.levels[0], PageLogLevel::Warn);
        EXPECT_NE(log.lines[0].find("[REMINDER] Could not load the sound output: "),
                  std::string::npos)
            << log.lines[0];
        EXPECT_NE(log.lines[0].find(row.why), std::string::npos) << log.lines[0];
    }
}

} // namespace
} // namespace tiko::ui
