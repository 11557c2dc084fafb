/*
 * Checks starting at logon against the registry, first on the current user's real Run key and then
 * on scratch keys. The fixture fills a RunKeyLocation with two paths below a key named after the
 * test, and make() builds a WindowsLaunchAtLogin on them. The tests set up or inspect the registry
 * through RegistryScratch, so what the class wrote is checked without relying on its own
 * isEnabled(). Two things decide the state: a value in the Run key, and an optional approval entry
 * that can switch it off.
 */
#include "host/platform/windows/windows_launch_at_login.h"
#include "registry_scratch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tiko::platform::windows::RunKeyLocation;
using tiko::platform::windows::WindowsLaunchAtLogin;

const std::wstring kExe = L"C:\\Program Files\\Tiko Mer\\tiko-mer.exe";
// With no arguments the data still ends in a space after the closing quote. The quotes keep the
// space in "Program Files" from ending the path early.
const std::wstring kExpectedData = L"\"C:\\Program Files\\Tiko Mer\\tiko-mer.exe\" ";
const std::string kRealRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The entries Windows itself reads at logon, in the Wine prefix made for this run.
TEST(WindowsLaunchAtLoginRealKey, EnableWritesTheQuotedPathAndDisableRemovesIt) {
    WindowsLaunchAtLogin login(kExe);
    // Clears what an aborted earlier run may have left in the real key, which no fixture cleans.
    // disable() also succeeds when there is nothing to remove.
    ASSERT_TRUE(login.disable().ok());

    const auto enabled = login.enable();
    ASSERT_TRUE(enabled.ok()) << enabled.error();
    EXPECT_EQ(RegistryScratch::readString(kRealRun, "Tiko Mer"), kExpectedData);
    auto state = login.isEnabled();
    ASSERT_TRUE(state.ok()) << state.error();
    EXPECT_TRUE(state.value());

    ASSERT_TRUE(login.disable().ok());
    EXPECT_FALSE(RegistryScratch::read(kRealRun, "Tiko Mer").has_value());
    state = login.isEnabled();
    ASSERT_TRUE(state.ok()) << state.error();
    EXPECT_FALSE(state.value());
}

// Gives each test its own pair of key paths. Neither key exists when a test begins, so a test that
// needs one has to create it, and the destructor of scratch_ removes both.
class WindowsLaunchAtLoginTest : public ::testing::Test {
protected:
    WindowsLaunchAtLoginTest()
        : scratch_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        location_.runKey = scratch_.sub("Run");
        location_.approvedKey = scratch_.sub("StartupApproved\\Run");
    }

    // Copies location_ as it stands at the call, so a test may redirect it beforehand. Each call
    // builds a new object, so a later isEnabled() has to find in the registry what enable() did.
    WindowsLaunchAtLogin make(std::vector<std::wstring> args = {}) const {
        return WindowsLaunchAtLogin(kExe, std::move(args), location_);
    }
    // A failed query is recorded as a test failure and then reads as false, so callers can compare
    // the plain bool.
    bool isEnabled() const {
        auto r = make().isEnabled();
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() && r.value();
    }
    std::optional<RegistryScratch::Value> approval() const {
        return RegistryScratch::read(location_.approvedKey, "Tiko Mer");
    }

    RegistryScratch scratch_;
    RunKeyLocation location_;
};

// The old entry starts with 0x03 and carries eight more non-zero bytes at its end. enable() has to
// replace all twelve bytes with 0x02 and eleven zeros, not just change the first one.
TEST_F(WindowsLaunchAtLoginTest, EnableMarksAnExistingApprovalKeyEnabled) {
    ASSERT_TRUE(RegistryScratch::createKey(location_.approvedKey));
    // A user's earlier "disabled" choice is overridden by switching it on again here.
    ASSERT_TRUE(RegistryScratch::setBinary(location_.approvedKey, "Tiko Mer",
                                           {0x03, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));

    const auto status = make().enable();
    ASSERT_TRUE(status.ok()) << status.error();

    EXPECT_EQ(RegistryScratch::readString(location_.runKey, "Tiko Mer"), kExpectedData);
    const auto entry = approval();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(entry->bytes, (std::vector<BYTE>{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(isEnabled());
}

// With no approval key there is nothing to override: the Run value alone is enough to count as
// enabled, and enable() must leave the key absent.
TEST_F(WindowsLaunchAtLoginTest, EnableWithoutApprovalKeyNeitherFailsNorCreatesIt) {
    const auto status = make().enable();
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(RegistryScratch::readString(location_.runKey, "Tiko Mer"), kExpectedData);
    EXPECT_FALSE(RegistryScratch::keyExists(location_.approvedKey));
    EXPECT_TRUE(isEnabled());
}

TEST_F(WindowsLaunchAtLoginTest, ArgumentsFollowTheQuotedPathSeparatedBySpaces) {
    const auto status = make({L"--quiet", L"--from-login"}).enable();
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(RegistryScratch::readString(location_.runKey, "Tiko Mer"),
              std::wstring(L"\"C:\\Program Files\\Tiko Mer\\tiko-mer.exe\" --quiet --from-login"));
}

// In these cases the first byte decides: 0x02 and 0x06 count as enabled, 0x03 and 0x07 as
// disabled, whatever the other bytes hold. A missing or empty entry leaves the Run value in force.
TEST_F(WindowsLaunchAtLoginTest, ApprovalStateDecidesWhetherAnExistingValueCounts) {
    struct Case {
        const char* what;
        std::optional<std::vector<BYTE>> entry; // nullopt: key present, no entry for us
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"no entry", std::nullopt, true},
        {"enabled", std::vector<BYTE>{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"enabled (6)", std::vector<BYTE>{0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"disabled by user", std::vector<BYTE>{0x03, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9}, false},
        {"disabled (7)", std::vector<BYTE>{0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"empty entry", std::vector<BYTE>{}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the entry of the previous case, which would otherwise still be there for a case
        // without one. The result is not checked because on the first pass there is no key to
        // delete.
        RegDeleteTreeW(HKEY_CURRENT_USER, RegistryScratch::wide(location_.approvedKey).c_str());
        ASSERT_TRUE(RegistryScratch::createKey(location_.approvedKey));
        ASSERT_TRUE(RegistryScratch::setString(location_.runKey, "Tiko Mer", kExpectedData));
        if (c.entry) {
            ASSERT_TRUE(RegistryScratch::setBinary(location_.approvedKey, "Tiko Mer", *c.entry));
        }
        EXPECT_EQ(isEnabled(), c.enabled);
    }
}

// An approval entry can only veto: even an enabling 0x02 does not stand in for the missing Run
// value.
TEST_F(WindowsLaunchAtLoginTest, ApprovalWithoutRunValueIsNotEnabled) {
    ASSERT_TRUE(RegistryScratch::setBinary(location_.approvedKey, "Tiko Mer",
                                           {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(isEnabled());
}

TEST_F(WindowsLaunchAtLoginTest, DisableRemovesOnlyOurValueAndItsApproval) {
    // The key has to exist before enable(), which writes no approval entry without it; the check
    // below that disable() removes that entry would then prove nothing.
    ASSERT_TRUE(RegistryScratch::createKey(location_.approvedKey));
    ASSERT_TRUE(RegistryScratch::setString(location_.runKey, "Other App", L"other.exe"));
    ASSERT_TRUE(RegistryScratch::setBinary(location_.approvedKey, "Other App", {0x03}));
    ASSERT_TRUE(make().enable().ok());

    const auto status = make().disable();
    ASSERT_TRUE(status.ok()) << status.error();

    EXPECT_FALSE(isEnabled());
    EXPECT_FALSE(RegistryScratch::read(location_.runKey, "Tiko Mer").has_value());
    EXPECT_FALSE(approval().has_value());
    EXPECT_EQ(RegistryScratch::readString(location_.runKey, "Other App"), L"other.exe");
    EXPECT_TRUE(RegistryScratch::read(location_.approvedKey, "Other App").has_value());
}

TEST_F(WindowsLaunchAtLoginTest, DisableSucceedsWhenNothingIsThere) {
    // Neither key exists.
    auto status = make().disable();
    EXPECT_TRUE(status.ok()) << status.error();
    // Both keys exist, without our values.
    ASSERT_TRUE(RegistryScratch::createKey(location_.runKey));
    // The run above covered missing keys; from here the keys open but hold no value to delete,
    // which must count as success too.
    ASSERT_TRUE(RegistryScratch::createKey(location_.approvedKey));
    status = make().disable();
    EXPECT_TRUE(status.ok()) << status.error();
    EXPECT_FALSE(isEnabled());
}

// The name has no folder, so enable() must report an error and must not leave a value behind.
TEST_F(WindowsLaunchAtLoginTest, RelativeExecutablePathIsRefused) {
    WindowsLaunchAtLogin login(L"tiko-mer.exe", {}, location_);
    const auto status = login.enable();
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(RegistryScratch::read(location_.runKey, "Tiko Mer").has_value());
}

TEST_F(WindowsLaunchAtLoginTest, RegistryFailureComesBackAsSystemText) {
    // A lasting key cannot be created below a volatile one.
    ASSERT_TRUE(RegistryScratch::createKey(scratch_.sub("Volatile"), REG_OPTION_VOLATILE));
    // Has to come before make(), which copies location_. The Run key is now one that enable()
    // cannot create.
    location_.runKey = scratch_.sub("Volatile\\Run");

    const auto status = make().enable();
    ASSERT_FALSE(status.ok());
    const std::string prefix = "Could not open the Run key: ";
    // rfind from position 0 can match only at the start, so 0 means that the error begins with the
    // prefix. The next check asks for some text after it.
    ASSERT_EQ(status.error().rfind(prefix, 0), 0u) << status.error();
    EXPECT_GT(status.error().size(), prefix.size());
    EXPECT_EQ(status.error().find("Windows error"), std::string::npos) << status.error();
}

} // namespace
