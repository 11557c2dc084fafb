/*
 * Checks launch at login on Linux, which is switched by a desktop entry in the autostart folder of
 * a config home. Each test works below a scratch folder, and make() builds a new object for each
 * call, so state passes from one call to the next only through the file. The tests enable, disable
 * and query, then look at the file itself; some write the entry by hand first, as a user's desktop
 * settings might leave it.
 */
#include "base/atomic_file.h"
#include "host/platform/linux/desktop_entry.h"
#include "host/platform/linux/xdg_autostart.h"
#include "support/scratch_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using tiko::platform::xdg::desktopEntryValue;
using tiko::platform::xdg::XdgAutostartLaunchAtLogin;

class XdgAutostartTest : public ::testing::Test {
protected:
    XdgAutostartLaunchAtLogin make(fs::path exe = kExe) const {
        return XdgAutostartLaunchAtLogin(configHome_, std::move(exe));
    }
    fs::path entry() const { return configHome_ / "autostart" / "com.tiko.mer.desktop"; }
    // Cannot use ASSERT, which needs a function returning void. A failed read is recorded as a
    // test failure and an empty text is returned, so the caller can go on.
    std::string entryText() const {
        auto text = tiko::readWholeFile(entry());
        EXPECT_TRUE(text.ok()) << text.error();
        return text.ok() ? text.value() : std::string();
    }
    // Keeps a failed query apart from a plain "no": the error fails the test, and false is
    // returned in both cases.
    bool isEnabled() const {
        auto r = make().isEnabled();
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() && r.value();
    }

    // An absolute path with a space, a percent sign and quotes, so that the Exec line needs both
    // quoting and escaping.
    static inline const fs::path kExe = "/opt/Tiko Mer/100% \"sure\"/tiko-mer";
    // Must stay declared before configHome_, whose initial value is built from it.
    tiko::test::ScratchDir root_;
    const fs::path configHome_ = root_ / "config home";
};

TEST_F(XdgAutostartTest, EnableWritesTheWholeEntryIntoANewAutostartFolder) {
    // With no entry in place the query succeeds and says no; a missing file is not an error.
    EXPECT_FALSE(isEnabled());
    const auto status = make().enable();
    ASSERT_TRUE(status.ok()) << status.error();

    // In the Exec line the percent sign is doubled and each inner quote is preceded by two
    // backslashes in the file: one from quoting, one from string escaping. The C++ literal doubles
    // those backslashes again.
    EXPECT_EQ(entryText(), "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=Tiko Mer\n"
                           "Comment=Tiko Mer — a companion that lives on your desktop\n"
                           "Exec=\"/opt/Tiko Mer/100%% \\\\\"sure\\\\\"/tiko-mer\"\n"
                           "Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(isEnabled());
    // Written whole: nothing but the entry is left in the folder.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(entry().parent_path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(XdgAutostartTest, IconIsWrittenOnlyWhenGiven) {
    XdgAutostartLaunchAtLogin withIcon(configHome_, kExe, "com.tiko.mer");
    ASSERT_TRUE(withIcon.enable().ok());
    EXPECT_EQ(desktopEntryValue(entryText(), "Icon"), "com.tiko.mer");
    // Enabling again without an icon replaces the whole entry, so the Icon line from before does
    // not survive.
    ASSERT_TRUE(make().enable().ok());
    EXPECT_EQ(desktopEntryValue(entryText(), "Icon"), std::nullopt);
}

TEST_F(XdgAutostartTest, EntrySwitchedOffByTheUserIsNotEnabled) {
    struct Case {
        const char* text;
        bool enabled;
    };
    // An entry counts as enabled unless its main group says Hidden=true or
    // X-GNOME-Autostart-enabled=false; one of the two is enough. A Hidden key in another group has
    // no effect, and an empty file still counts as enabled.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=x\n", true},
        {"[Desktop Entry]\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\nHidden=true\n", false},
        {"[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n", true},
        {"", true},
    };
    fs::create_directories(entry().parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(tiko::writeFileAtomically(entry(), c.text).ok());
        EXPECT_EQ(isEnabled(), c.enabled);
    }
}

TEST_F(XdgAutostartTest, EnableReplacesAnEntryTheUserSwitchedOff) {
    fs::create_directories(entry().parent_path());
    ASSERT_TRUE(tiko::writeFileAtomically(entry(), "[Desktop Entry]\nHidden=true\n").ok());
    // Confirms that the entry really starts out switched off; otherwise the check after enable()
    // would prove nothing.
    ASSERT_FALSE(isEnabled());
    ASSERT_TRUE(make().enable().ok());
    EXPECT_TRUE(isEnabled());
    EXPECT_EQ(desktopEntryValue(entryText(), "Hidden"), std::nullopt);
}

TEST_F(XdgAutostartTest, DisableRemovesTheEntryAndToleratesItsAbsence) {
    // No autostart folder at all.
    auto status = make().disable();
    EXPECT_TRUE(status.ok()) << status.error();

    // Now with an entry to remove. Both the file and the answer of isEnabled() must change.
    ASSERT_TRUE(make().enable().ok());
    status = make().disable();
    EXPECT_TRUE(status.ok()) << status.error();
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_FALSE(isEnabled());

    // Disabling twice is fine: the wanted state is already reached, so an entry that is gone is a
    // success.
    status = make().disable();
    EXPECT_TRUE(status.ok()) << status.error();
}

TEST_F(XdgAutostartTest, FailuresComeBackAsText) {
    // The config home is a file, so no autostart folder can be made inside it.
    ASSERT_TRUE(tiko::writeFileAtomically(root_ / "file", "x").ok());
    XdgAutostartLaunchAtLogin blocked(root_ / "file", kExe);
    const auto status = blocked.enable();
    ASSERT_FALSE(status.ok());
    // rfind with position 0 can match only at the start, so this tests for the prefix. What
    // follows it is left open.
    EXPECT_EQ(status.error().rfind("Could not create the autostart folder: ", 0), 0u)
        << status.error();

    // A program path that is not absolute is refused, and no entry is left behind.
    const auto relative = make("tiko-mer").enable();
    EXPECT_FALSE(relative.ok());
    EXPECT_FALSE(fs::exists(entry()));
}

} // namespace
