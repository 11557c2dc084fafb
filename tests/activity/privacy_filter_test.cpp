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

std::string blockReasonOf(const std::string& path, const std::string& title) {
    const auto r = applyPrivacyFilter(window(path, title), false, {});
    return r.status == WindowStatus::Blocked ? std::string(blockReasonName(r.reason)) : "shown";
}

TEST(PrivacyFilter, PrivateWindowsInOtherLanguagesAndDisguises) {
    const std::pair<const char*, const char*> privateTitles[] = {
        {"/usr/bin/google-chrome", "Neuer Tab - Google Chrome (Inkognito)"},
        {"/usr/bin/google-chrome", "Nueva pesta\u00F1a - Google Chrome (Inc\u00F3gnito)"},
        {"/usr/bin/google-chrome", "Nova guia - Google Chrome (An\u00F4nima)"},
        {"/usr/bin/firefox", "Mozilla Firefox (Privater Modus)"},
        {"/usr/bin/firefox", "Nouvel onglet \u2014 Navigation priv\u00E9e de Mozilla Firefox"},
        {"/usr/bin/firefox", "\u041F\u0440\u0438\u0432\u0430\u0442\u043D\u044B\u0439 "
                             "\u043F\u0440\u043E\u0441\u043C\u043E\u0442\u0440"},
        {"/usr/bin/brave-browser", "New Private Tab - Brave"},
        {"/usr/bin/vivaldi", "Vivaldi - Private Window"},
        {"/usr/bin/opera", "Nowa karta prywatna - Opera"},
        {"/usr/bin/google-chrome",
         "\u65B0\u3057\u3044\u30BF\u30D6 (\u30B7\u30FC\u30AF\u30EC\u30C3\u30C8 "
         "\u30E2\u30FC\u30C9)"},
        {"/usr/bin/google-chrome", "\u65B0\u6807\u7B7E\u9875 - \u65E0\u75D5\u6A21\u5F0F"},
        {"/usr/bin/google-chrome", "\uC0C8 \uD0ED (\uC2DC\uD06C\uB9BF \uBAA8\uB4DC)"},
        {"/usr/bin/google-chrome", "Yeni sekme (Gizli)"},
        {"/usr/bin/google-chrome", "Tab baru (Samaran)"},
        {"/usr/bin/google-chrome", "Th\u1EBB m\u1EDBi - C\u1EEDa s\u1ED5 \u1EA9n danh"},
        {"/usr/bin/microsoft-edge", "Neuer InPrivate-Tab"},
        {"/usr/bin/torbrowser", "Tor Browser"},
        // The disguises: full-width letters, a zero-width space, a bidi mark, decomposed accents.
        {"/usr/bin/google-chrome",
         "New Tab (\uFF29\uFF4E\uFF43\uFF4F\uFF47\uFF4E\uFF49\uFF54\uFF4F)"},
        {"/usr/bin/google-chrome", "New Tab (Incog\u200Bnito)"},
        {"/usr/bin/google-chrome", "New Tab (In\u200Fcognito)"},
        {"/usr/bin/firefox", "Navigation prive\u0301e"},
    };
    for (const auto& [path, title] : privateTitles) {
        EXPECT_EQ(blockReasonOf(path, title), "private-title") << title;
    }
    // A password manager spelled in full-width letters is still one.
    EXPECT_EQ(blockReasonOf("/usr/bin/xterm", "\uFF2B\uFF45\uFF45\uFF30\uFF41\uFF53\uFF53 db"),
              "built-in");
    EXPECT_EQ(blockReasonOf("/opt/app/\uFF2B\uFF45\uFF45\uFF30\uFF41\uFF53\uFF53", "db"),
              "built-in");
    // Ordinary titles that share words with those markers.
    const std::pair<const char*, const char*> ordinary[] = {
        {"/usr/bin/firefox", "Private equity report - Mozilla Firefox"},
        {"/usr/bin/firefox", "Gizli Sakl\u0131 - Netflix"},
        {"/usr/bin/libreoffice", "Sociedad An\u00F3nima - Estatutos.odt"},
        {"/usr/bin/evince", "Privatrecht Skript.pdf"},
        {"/usr/bin/google-chrome", "Samaran story - Google Chrome"},
    };
    for (const auto& [path, title] : ordinary) {
        EXPECT_EQ(blockReasonOf(path, title), "shown") << title;
    }
}

TEST(PrivacyFilter, UserKeywordsMatchThroughDisguises) {
    const auto w = window("/usr/bin/xterm", "Quarterly Re\u200Bport \uFF22\uFF41\uFF4E\uFF4B");
    for (const std::string entry : {"report", "bank", "Caf\u00E9"}) {
        const bool expected = entry != "Caf\u00E9";
        EXPECT_EQ(applyPrivacyFilter(w, false, {entry}).status == WindowStatus::Blocked, expected)
            << entry;
    }
    EXPECT_EQ(
        applyPrivacyFilter(window("/usr/bin/xterm", "cafe menu"), false, {"Caf\u00E9"}).status,
        WindowStatus::Blocked);
}

TEST(PrivacyFilter, NamesAndTitleLeaveWithoutControlCharacters) {
    const auto r = applyPrivacyFilter(
        window("/tmp/photo\u202Egpj.exe", "vim \x1B]0;owned\x07notes\u2067 \u0085x"), true, {});
    ASSERT_EQ(r.status, WindowStatus::Ok);
    EXPECT_EQ(r.appName, "photogpj");
    EXPECT_EQ(r.processName, "photogpj.exe");
    EXPECT_EQ(r.title, "vim notes x");
}

TEST(TitleSanitizer, PersonalNumbersBecomeRedactedNumbers) {
    const std::pair<std::string, std::string> cases[] = {
        // Card numbers that pass the Luhn check, in the ways people write them.
        {"Pay 4111 1111 1111 1111 now", "Pay [redacted-number] now"},
        {"card 4111-1111-1111-1111.", "card [redacted-number]."},
        {"Visa 4012888888881881 exp", "Visa [redacted-number] exp"},
        {"amex 3782 822463 10005 ok", "amex [redacted-number] ok"},
        {"4111 1111 1111 1111 123 checkout", "[redacted-number] checkout"},
        {"5555555555554444 CVV: 321 x", "[redacted-number] x"},
        {"order 7 6011 1111 1111 1117", "order 7 [redacted-number]"},
        // IBANs whose check digits hold, whole and in groups.
        {"IBAN DE89 3704 0044 0532 0130 00 (Giro)", "IBAN [redacted-number] (Giro)"},
        {"to GB82WEST12345698765432, ref", "to [redacted-number], ref"},
        {"FR14 2004 1010 0505 0001 3M02 606 virement", "[redacted-number] virement"},
        // Social security numbers.
        {"SSN 123-45-6789 form", "SSN [redacted-number] form"},
        {"ssn: 219099999 and SSN# 078 05 1120",
         "ssn: [redacted-number] and SSN# [redacted-number]"},
        // Balances in several languages, with the currency before, after or glued on.
        {"Account Balance: $1,234.56 - Bank", "Account Balance: [redacted-number] - Bank"},
        {"Kontostand: 1.234,56 \u20AC | Sparkasse", "Kontostand: [redacted-number] | Sparkasse"},
        {"Solde : 1 234,56 \u20AC", "Solde : [redacted-number]"},
        {"saldo disponible 12.345,00 EUR", "saldo disponible [redacted-number]"},
        {"balance -\u00A3120.50)", "balance [redacted-number]"},
        {"Guthaben 250 CHF", "Guthaben [redacted-number]"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(sanitizeTitle(in), out) << in;
    }
    // Numbers that only look a little like those.
    for (const std::string same :
         {"1234 5678 9012 3456 is no card", "4111111111111112 fails the check",
          "call 1-800-555-0199 or 555-123-4567", "build 20240115.3 from 2024-01-15",
          "GB82WEST12345698765431 wrong check", "SSN 000-12-3456 666-12-3456 912-34-5678",
          "id 123-45-67890 or 0123-45-6789", "Work-life balance 2024 tips", "balance sheet.xlsx",
          "ticket 1700000000123 of 13 digits", "PR #4111 and issue 1111"}) {
        EXPECT_EQ(sanitizeTitle(same), same) << same;
    }
}

TEST(TitleSanitizer, MoreTokenShapesAreRedacted) {
    const std::pair<std::string, std::string> cases[] = {
        {"aws_secret_access_key=wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY x",
         "aws_secret_access_key=[redacted] x"},
        {"export wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY done", "export [redacted] done"},
        {"stripe sk_live_4eC39HqLyjWDarjtT1zdp7dc rk_live_51H8x2Qk3ZrV8wXk2mNp7Ls",
         "stripe [redacted] [redacted]"},
        {"gitlab glpat-xY7_zK2-pQ9mR4vL8nW3 npm npm_aB3dE5gH7jK9mN1pQ3sT5vW7yZ9bC1dF3gH5",
         "gitlab [redacted] npm [redacted]"},
        {"curl https://hooks.slack.com/services/T024BE7LD/B01ABCDEF/xyzXYZ123abc -d",
         "curl https://hooks.slack.com/services/[redacted] -d"},
        {"mysql -u root -pS3cr3tPass shop - xterm", "mysql -u root -p[redacted] shop - xterm"},
        {"/usr/bin/mysqldump -phunter2 db", "/usr/bin/mysqldump -p[redacted] db"},
        {"sshpass -p hunter2 ssh host; redis-cli -a s3cret ping",
         "sshpass -p [redacted] ssh host; redis-cli -a [redacted] ping"},
        // A password in an address goes with its user; with a dotted host the whole address
        // then reads as an e-mail address.
        {"psql postgres://admin:hunter2@localhost:5432/app",
         "psql postgres://[redacted]@localhost:5432/app"},
        {"mongodb+srv://app:pa55@cluster0.mongodb.net/x", "[redacted-email]"},
        {"curl -H Authorization:Bearer abc123 api", "curl -H Authorization:Bearer [redacted] api"},
        {"Authorization: Basic dXNlcjpwYXNz end", "Authorization: Basic [redacted] end"},
        {"key.pem -----BEGIN RSA PRIVATE KEY----- MIIEowIBAAKCAQEA7 abc -----END RSA PRIVATE "
         "KEY----- saved",
         "key.pem [redacted] saved"},
        {"-----BEGIN OPENSSH PRIVATE KEY----- b3BlbnNzaC1rZXktdjEAAAAA", "[redacted]"},
        {"key sk-proj-Ab3d\u200BEf6hIj9kLm2nOp5qRs8t here", "key [redacted] here"},
        // The generic rule: long runs that read like random keys.
        {"token Tq3ZrV8wXk2mNp7LsB4yHd used", "token [redacted] used"},
        {"X-Api-Key: MDN2JH5XnF8KZvyK9C9t2Ab7", "X-Api-Key: [redacted]"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(sanitizeTitle(in), out) << in;
    }
    for (const std::string same :
         {"Donaudampfschifffahrtsgesellschaft Rechtsschutzversicherungsgesellschaften",
          "/usr/share/applications/org.gnome.Nautilus.desktop",
          "build 550e8400-e29b-41d4-a716-446655440000 of v2.41.0-rc1+build.20240115",
          "a1b2c3d main.cpp - MyProject - Visual Studio Code",
          "AbstractSingletonProxyFactoryBean2.java - IntelliJ IDEA",
          "ProjectAlpha2024Q4Report.xlsx X11ForegroundProbeTest.cpp",
          "IMG20240115WA0012Edited.jpg Screenshot2024x01x15at103045.png",
          "-----BEGIN CERTIFICATE----- MIIC", "mysql -u root -p shop", "git commit -pm x",
          "https://example.com:8080/docs user@example"}) {
        EXPECT_EQ(sanitizeTitle(same), same) << same;
    }
}

TEST(TitleSanitizer, UserNamesLeaveHomeFoldersAndPrompts) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/alice/notes.txt - gedit", "~/notes.txt - gedit"},
        {"C:\\Users\\alice\\Desktop\\plan.docx - Word", "~\\Desktop\\plan.docx - Word"},
        {"d:\\USERS\\Bob Smith", "~ Smith"},
        {"Finder /Users/bob/Downloads", "Finder ~/Downloads"},
        {"file:///home/alice/page.html", "file://~/page.html"},
        {"(/var/home/alice/x)", "(~/x)"},
        {"alice@laptop: ~/src", "laptop: ~/src"},
        {"alice@laptop:/home/alice/src", "laptop:~/src"},
        {"[alice@fedora ~]$ make", "[fedora ~]$ make"},
        {"root@build-01:/etc", "build-01:/etc"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(sanitizeTitle(in), out) << in;
    }
    for (const std::string same :
         {"/Users/Shared/Projects", "C:\\Users\\Public\\Music", "/home/ and /home",
          "/srv/home/alice", "~/notes.txt", "user@host not a prompt", "issue @alice: done"}) {
        EXPECT_EQ(sanitizeTitle(same), same) << same;
    }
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
