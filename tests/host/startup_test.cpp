/*
 * Checks what happens at start-up: the browser arguments, the version shown, and the setup hook.
 * The hook logs its banner, runs the carry-over and tray steps, and shows the companion window. A
 * failing tray or a missing window is only logged, while a failure to keep the window on top is
 * returned to the caller. Fake windows and a recording logger make the results visible.
 */
#include "host/app_identity.h"
#include "host/lib/setup_hook.h"
#include "host/platform/webview_tuning.h"
#include "support/fake_windows.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

using namespace tiko;
using log::Level;
using test::RecordingLogger;

namespace {

TEST(WebViewTuning, AddsTheProgramsArgumentsUnlessAHeapLimitIsAlreadyChosen) {
    const std::string ours = std::string(platform::kWebViewArguments);
    // Pins the length, so a change to the built-in arguments has to be made here too.
    EXPECT_EQ(ours.size(), 79u);
    struct Case {
        std::optional<std::string> current;
        std::optional<std::string> tuned;
    };
    // Valid arguments already present stay in front, joined to ours by a space. No value means
    // that nothing is to be changed, because a heap limit is named, whether inside quoted flags or
    // without a number. Text that is not valid UTF-8 is left out of the result.
    const std::vector<Case> cases = {
        {std::nullopt, ours},
        {"", ours},
        {"--lang=de", "--lang=de " + ours},
        {"--js-flags=\"--max-old-space-size=256\"", std::nullopt},
        {"--foo --max-old-space-size", std::nullopt},
        {std::string("--lang=\xC3\x28"), ours},     // not valid UTF-8 counts as unset
        {std::string("--lang=\xED\xA0\x80"), ours}, // an encoded surrogate is not valid either
        {"--lang=f\xC3\xA9", "--lang=f\xC3\xA9 " + ours},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::tunedWebViewArguments(c.current), c.tuned)
            << (c.current ? *c.current : "<unset>");
    }
}

// The banner and the executable's resource show the packaged version; a release bumps it in the
// build files, and the program must not go on announcing the one before.
TEST(Identity, PackagedVersionIsTheProjectVersion) {
    EXPECT_STREQ(identity::kPackagedVersion, TIKO_PROJECT_VERSION);
}

class SetupHookTest : public ::testing::Test {
protected:
    test::FakeWindowRegistry windows;
    RecordingLogger logger;
    std::vector<std::string> order;
    host::SetupSteps steps{[this] { order.push_back("carry-over"); },
                           [this] {
                               order.push_back("tray");
                               // Read when the step runs, not when the fixture is built, so a test
                               // can set `trayError` beforehand; empty means success.
                               return trayError.empty() ? Status{} : Status::failure(trayError);
                           }};
    std::string trayError;
};

TEST_F(SetupHookTest, RunsItsStepsInOrderAndShowsTheCompanion) {
    auto& companion = windows.add("companion");
    ASSERT_TRUE(host::runSetupHook(windows, logger, steps));
    EXPECT_EQ(order, (std::vector<std::string>{"carry-over", "tray"}));
    EXPECT_TRUE(companion.visible);
    // An ASSERT ends the test here if the list is too short, before the records are indexed.
    ASSERT_GE(logger.records.size(), 3u);
    EXPECT_EQ(logger.records[0],
              (RecordingLogger::Record{Level::Info, "tiko_mer_lib",
                                       std::string("[APP] Tiko Mer ") + identity::kPackagedVersion +
                                           " starting"}));
    EXPECT_EQ(logger.records[1],
              (RecordingLogger::Record{Level::Info, "tiko_mer_lib::platform::windows",
                                       "[APP] Windows startup policy applied"}));
}

TEST_F(SetupHookTest, ATrayFailureIsLoggedAndStartUpGoesOn) {
    auto& companion = windows.add("companion");
    trayError = "no system tray is available";
    RecordingLogger warnings(Level::Warn);
    ASSERT_TRUE(host::runSetupHook(windows, warnings, steps));
    EXPECT_TRUE(companion.visible);
    // At the default threshold the banner is dropped and only the tray error remains.
    EXPECT_EQ(warnings.records, (std::vector<RecordingLogger::Record>{
                                    {Level::Error, "tiko_mer_lib",
                                     "[APP] Could not install the tray icon: no system tray is "
                                     "available"}}));
}

TEST_F(SetupHookTest, AMissingCompanionIsLoggedAndIsNotFatal) {
    ASSERT_TRUE(host::runSetupHook(windows, logger, steps));
    // The hook still succeeds without the window; the last record is the only sign that it was
    // missing.
    EXPECT_EQ(logger.records.back(),
              (RecordingLogger::Record{Level::Error, "tiko_mer_lib",
                                       "[WINDOW] Companion window was not created"}));
}

TEST_F(SetupHookTest, AnAlwaysOnTopFailureFailsTheStartUp) {
    auto& companion = windows.add("companion");
    // Makes the named call on the fake window fail with this text.
    companion.failing = {{"setAlwaysOnTop", "the window manager refused"}};
    const auto s = host::runSetupHook(windows, logger, steps);
    ASSERT_FALSE(s);
    // The hook passes the window's error on unchanged, and setupFailureMessage() puts the fixed
    // words in front.
    EXPECT_EQ(host::setupFailureMessage(s.error()),
              "Failed to setup app: error encountered during setup hook: the window manager "
              "refused");
    // The window stays hidden, so the hook must set it on top before showing it.
    EXPECT_FALSE(companion.visible);
}

} // namespace
