#include "host/activity/get_active_window.h"
#include "host/activity/privacy/privacy_filter.h"
#include "host/activity/privacy/title_sanitizer.h"
#include "support/fixed_foreground_probe.h"

#include <gtest/gtest.h>

namespace tiko::activity {
namespace {

ForegroundWindow window(const std::string& path, std::optional<std::string> title) {
    return *makeForegroundWindow(path, title);
}

std::string verdict(const std::optional<ForegroundWindow>& w, bool share,
                    const std::vector<std::string>& blocklist) {
    return applyPrivacyFilter(w, share, blocklist).toJson().dump();
}

TEST(PrivacyFilter, BuiltInAndPrivateTitles) {
    const struct {
        const char* name;
        std::string path;
        std::optional<std::string> title;
        bool share;
        const char* expected;
    } cases[] = {
        {"keepassxc by display name", "/usr/bin/KeePassXC", "db", true,
         R"({"status":"blocked","reason":"built-in"})"},
        {"1password by executable", "C:\\Apps\\1Password.exe", std::nullopt, true,
         R"({"status":"blocked","reason":"built-in"})"},
        {"companion itself", "/opt/tiko/tiko-mer", "Tiko Mer Settings", true,
         R"({"status":"blocked","reason":"built-in"})"},
        {"a password manager named in the title, even without titles", "/usr/bin/xterm",
         "keepassxc-cli open passwords.kdbx", false, R"({"status":"blocked","reason":"built-in"})"},
        {"a vault in a browser tab", "/usr/bin/firefox", "Vaults | Bitwarden Web Vault", true,
         R"({"status":"blocked","reason":"built-in"})"},
        {"incognito even without titles", "/usr/bin/chromium", "New Tab - INCOGNITO", false,
         R"({"status":"blocked","reason":"private-title"})"},
        {"private browsing", "/usr/bin/firefox", "Mozilla Firefox Private Browsing", true,
         R"({"status":"blocked","reason":"private-title"})"},
        {"normal window without titles", "C:\\Program Files\\Foo\\Foo.App.exe", "Report", false,
         R"({"status":"ok","appId":"c:\\program files\\foo\\foo.app.exe","appName":"Foo.App","processName":"Foo.App.exe","title":null})"},
        {"blank title", "/usr/bin/xterm", "   ", true,
         R"({"status":"ok","appId":"/usr/bin/xterm","appName":"xterm","processName":"xterm","title":null})"},
        {"title shared", "/usr/bin/xterm", "  vim  notes.txt ", true,
         R"({"status":"ok","appId":"/usr/bin/xterm","appName":"xterm","processName":"xterm","title":"vim notes.txt"})"},
        {"a lone question mark stays", "/usr/bin/xterm", "?", true,
         R"({"status":"ok","appId":"/usr/bin/xterm","appName":"xterm","processName":"xterm","title":"?"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verdict(window(c.path, c.title), c.share, {}), c.expected) << c.name;
    }
    EXPECT_EQ(verdict(std::nullopt, true, {}), R"({"status":"unavailable"})");
}

TEST(PrivacyFilter, OwnProcessIsBlockedWhateverItsName) {
    auto w = *makeForegroundWindow("/tmp/renamed-binary", std::string("Settings"), true);
    EXPECT_EQ(verdict(w, true, {}), R"({"status":"blocked","reason":"built-in"})");
}

TEST(PrivacyFilter, UserExclusions) {
    const auto slack =
        window("C:\\Users\\u\\AppData\\Slack\\slack.exe", "General - Quarterly REPORT");
    const auto notepad = window("C:\\Windows\\notepad.exe", "todo.txt");
    const struct {
        const char* name;
        ForegroundWindow w;
        std::vector<std::string> list;
        bool blocked;
    } cases[] = {
        {"keyword with spaces", slack, {"  Slack "}, true},
        {"keyword in title without sharing", slack, {"report"}, true},
        {"exact path entry", notepad, {"app:c:\\windows\\notepad.exe"}, true},
        {"path entry upper case", notepad, {"APP:C:\\Windows\\Notepad.exe"}, true},
        {"forward slashes do not fold", notepad, {"app:c:/windows/notepad.exe"}, false},
        {"path entry is never a keyword", notepad, {"app:\\windows"}, false},
        {"app: keyword keeps its prefix", notepad, {"app:notepad"}, false},
        {"bare app: is a keyword", notepad, {"app:"}, false},
        {"empty entries", notepad, {"", "   ", "\t\u3000"}, false},
        {"later entry matches", notepad, {"slack", "todo"}, true},
    };
    for (const auto& c : cases) {
        const auto r = applyPrivacyFilter(c.w, false, c.list);
        EXPECT_EQ(r.status == WindowStatus::Blocked, c.blocked) << c.name;
        if (c.blocked) {
            EXPECT_EQ(r.reason, BlockReason::UserExcluded) << c.name;
        }
    }
    const auto titled = window("/usr/bin/app:notepad-launcher", std::nullopt);
    EXPECT_EQ(applyPrivacyFilter(titled, false, {"app:notepad"}).status, WindowStatus::Blocked);
}

TEST(TitleSanitizer, Table) {
    const std::string title120(120, 't');
    const std::pair<std::string, std::string> cases[] = {
        {" a \t\n b\r\n\u00a0c ", "a b c"},
        {"why ? not", "why ? not"},
        {"report.pdf?version=2 final", "report.pdf final"},
        {"?start and end?", "?start and end?"},
        {"a?b?c d", "a d"},
        {"Authorization: Bearer abc def", "Authorization: Bearer [redacted] def"},
        {"BEARER x", "BEARER [redacted]"},
        {"bearer bearer x", "bearer [redacted] x"},
        {"final bearer", "final bearer"},
        {"mail <john.doe@example.com>, now", "mail [redacted-email] now"},
        {"@handle user@host a@b@c.d x@.com x@y.com. me@example.org", "@handle user@host "
                                                                     "a@b@c.d x@.com x@y.com. "
                                                                     "[redacted-email]"},
        // Fragments go like queries; a "#" that starts or follows a space is ordinary text.
        {"Signed in - app.example/cb#access_token=eyJhbGciOiJIUzI1NiJ9.e30.sig&x=1 done",
         "Signed in - app.example/cb done"},
        {"issue #42 in C# #", "issue #42 in C# #"},
        // Words shaped like credentials; the characters around a token stay.
        {"jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.SflKxwRJSMeKKF2QT4fwpMeJf36POk6y "
         "end",
         "jwt [redacted] end"},
        {"header eyJhbGciOiJIUzI1NiJ9. only", "header [redacted]. only"},
        {"key='sk-proj-Ab3dEf6hIj9kLm2nOp5qRs8t' (sk-ant-api03-abcdefghijklmnopqrst)",
         "key='[redacted]' ([redacted])"},
        {"ghp_0123456789abcdefghijABCDEFGHIJ012345 gho_0123456789abcdefghijABCDEFG",
         "[redacted] [redacted]"},
        {"pat github_pat_11ABCDEFG0_abcdefghijklmnopqrstuvwxyz", "pat [redacted]"},
        {"Slack xoxb-123456789012-1234567890123-AbCdEfGhIjKl xoxp-0123456789",
         "Slack [redacted] [redacted]"},
        {"aws AKIAIOSFODNN7EXAMPLE, groq gsk_abcdefghijklmnopqrstuvwx0123",
         "aws [redacted], groq [redacted]"},
        {"db password=hunter2 TOKEN=abc&u=1 Secret=me@example.com access_token=x9",
         "db password=[redacted] TOKEN=[redacted] Secret=[redacted] access_token=[redacted]"},
        // ...and ordinary words that only look a little like them.
        {"sk-8 ski trip, task-abcdefghijklmnopqrstuvwxyz and sk-short",
         "sk-8 ski trip, task-abcdefghijklmnopqrstuvwxyz and sk-short"},
        {"eyJust xoxo-hugs ghp_short AKIAIOSFODNN7EXAMPLEX AKIAshort password= reset",
         "eyJust xoxo-hugs ghp_short AKIAIOSFODNN7EXAMPLEX AKIAshort password= reset"},
        {title120, title120},
        {title120 + "u", std::string(119, 't') + "\u2026"},
        {std::string(130, 'x') + "", std::string(119, 'x') + "\u2026"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(sanitizeTitle(in), out) << in;
    }
    // Counting is by character: 121 two-byte characters are cut to 119 plus the ellipsis.
    std::string accents;
    for (int i = 0; i < 121; ++i)
        accents += "\u00e9";
    std::string expected;
    for (int i = 0; i < 119; ++i)
        expected += "\u00e9";
    EXPECT_EQ(sanitizeTitle(accents), expected + "\u2026");
}

TEST(ForegroundWindowRecord, IdentityAndDisplayNames) {
    const struct {
        std::string path;
        std::string display;
        std::string exe;
    } cases[] = {
        {"C:\\Program Files\\Foo\\Foo.App.exe", "Foo.App", "Foo.App.exe"},
        {"C:\\X\\MSEDGE.EXE", "Microsoft Edge", "MSEDGE.EXE"},
        {"C:\\X\\Code.exe", "VS Code", "Code.exe"},
        {"C:\\X\\WindowsTerminal.exe", "Windows Terminal", "WindowsTerminal.exe"},
        {"C:\\X\\chrome.exe", "Google Chrome", "chrome.exe"},
        {"/home/u/.hidden", ".hidden", ".hidden"},
        {"/usr/bin/xterm", "xterm", "xterm"},
        {"C:\\X\\app.", "app", "app."},
        {"/opt/caf\xE9/caf\xE9.bin", "caf\uFFFD", "caf\uFFFD.bin"}, // a Latin-1 file name
    };
    for (const auto& c : cases) {
        const auto w = makeForegroundWindow(c.path, std::nullopt);
        ASSERT_TRUE(w) << c.path;
        EXPECT_EQ(w->displayName, c.display) << c.path;
        EXPECT_EQ(w->executableName, c.exe) << c.path;
    }
    // What the page receives is JSON text, which such a name must not break.
    EXPECT_NO_THROW(
        applyPrivacyFilter(makeForegroundWindow("/opt/caf\xE9", "\xA6"), true, {}).toJson().dump());
    EXPECT_EQ(makeForegroundWindow("C:\\Program Files\\Foo\\Foo.App.exe", std::nullopt)->imagePath,
              "c:\\program files\\foo\\foo.app.exe");
    for (const char* noFile : {"", "C:\\", "/", "C:\\foo\\..", "/usr/.."}) {
        EXPECT_FALSE(makeForegroundWindow(noFile, std::nullopt)) << noFile;
    }
}

TEST(GetActiveWindow, ReadsTheProbeAndFilters) {
    test::FixedForegroundProbe none(std::nullopt);
    EXPECT_EQ(get_active_window(none, true, {}).dump(), R"({"status":"unavailable"})");
    test::FixedForegroundProbe edge(
        makeForegroundWindow("C:\\E\\msedge.exe", std::string("Bank - InPrivate")));
    EXPECT_EQ(get_active_window(edge, false, {}).dump(),
              R"({"status":"blocked","reason":"private-title"})");
}

} // namespace
} // namespace tiko::activity
