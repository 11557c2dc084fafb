/*
 * Tests the list of installed programs, the DPAPI secret protector and the foreground-window probe
 * against real Windows calls. The catalogue tests copy fake programs into a scratch folder,
 * describe them in scratch uninstall keys and compare what read() returns. The window tests start
 * a fake program or open a window of their own, then poll with waitFor(), since a window reaches
 * the front some time after it is asked to. The fake programs must lie in the same folder as this
 * test program. The window tests share one desktop with tests running in parallel, so they check
 * whose window is in front before relying on a reading.
 */
#include "host/activity/get_active_window.h"
#include "host/activity/get_fullscreen_display.h"
#include "host/platform/windows/dpapi_secret_protector.h"
#include "host/platform/windows/utf8.h"
#include "host/platform/windows/win_foreground_probe.h"
#include "host/platform/windows/win_installed_apps.h"
#include "support/display_rect_print.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <windows.h>

namespace tiko::platform::windows {
namespace {

// Returns the folder without a closing backslash, so C:\T\tests.exe gives C:\T and callers add the
// separator themselves.
std::wstring folderOfThisProgram() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L'\\'));
}

// Builds the expected form of ids and image paths: UTF-8 with lower-case letters. The cast to
// unsigned char is needed because tolower is undefined for negative values, which bytes above 0x7F
// can be.
std::string lower(const std::wstring& path) {
    std::string s = toUtf8(path);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Uninstall entries under a scratch key in both hives, removed before and after each test,
// and a scratch folder of program copies.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test has its own key and folder: ctest runs tests in parallel processes.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::wstring name(test.begin(), test.end());
        scratchKey_ = L"Software\\Tiko Mer Tests\\Uninstall " + name;
        // Clears what a crashed run left behind. On Windows, changing the machine hive takes
        // administrator rights, which the tests that add entries there need as well.
        for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            RegDeleteTreeW(hive, scratchKey_.c_str());
        }
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root_ = std::wstring(temp) + L"Tiko Catalogue Test " + name;
        // root_ has to be set before this call. Emptying the folder first keeps old program copies
        // from turning up in this test.
        removeFolder();
        CreateDirectoryW(root_.c_str(), nullptr);
        // Lets an entry name its icon as %TIKO_TEST_ROOT%\..., which shows whether REG_EXPAND_SZ
        // values are expanded.
        SetEnvironmentVariableW(L"TIKO_TEST_ROOT", root_.c_str());
    }
    void TearDown() override {
        for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            RegDeleteTreeW(hive, scratchKey_.c_str());
        }
        removeFolder();
    }
    void removeFolder() {
        // With an error code remove_all does not throw, so a file still in use cannot abort the
        // clean-up.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(root_), ignored);
    }

    // Copies a fake program to root\folder\name and returns the path.
    std::wstring install(const std::wstring& fake, const std::wstring& folder,
                         const std::wstring& name) {
        // CreateDirectoryW makes one level only, so folder must be a single name below root_. It
        // fails harmlessly when an earlier install() already made the folder.
        const std::wstring dir = root_ + L"\\" + folder;
        CreateDirectoryW(dir.c_str(), nullptr);
        const std::wstring target = dir + L"\\" + name;
        EXPECT_TRUE(CopyFileW((folderOfThisProgram() + L"\\" + fake + L".exe").c_str(),
                              target.c_str(), FALSE));
        return target;
    }

    // Writes one uninstall entry. An empty icon leaves DisplayIcon out altogether instead of
    // storing an empty string. A failed ASSERT_EQ here ends only this function, and the calling
    // test goes on.
    void entry(HKEY hive, const std::wstring& id, const std::wstring& displayName,
               const std::wstring& icon, DWORD iconType = REG_SZ) {
        HKEY key = nullptr;
        const std::wstring path = scratchKey_ + L"\\" + id;
        ASSERT_EQ(RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // Sizes are in bytes, two for each UTF-16 unit, and count the terminating null.
        RegSetValueExW(key, L"DisplayName", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(displayName.c_str()),
                       static_cast<DWORD>((displayName.size() + 1) * 2));
        if (!icon.empty()) {
            RegSetValueExW(key, L"DisplayIcon", 0, iconType,
                           reinterpret_cast<const BYTE*>(icon.c_str()),
                           static_cast<DWORD>((icon.size() + 1) * 2));
        }
        RegCloseKey(key);
    }

    // Keeps the hives, registry views and order of the default locations and swaps only the key
    // path, so the scratch entries are searched the way the real ones are.
    std::vector<activity::InstalledApp> read() {
        std::vector<UninstallLocation> locations;
        for (const auto& l : defaultUninstallLocations()) {
            locations.push_back({l.hive, l.view, scratchKey_});
        }
        return readInstalledApplications(locations);
    }

    std::wstring root_;
    std::wstring scratchKey_;
};

// Sixteen entries go in and four come out. The others are a second entry for the same program or
// ones that must be left out, such as an icon file, an uninstaller, a network path, a missing file
// or a blank name.
TEST_F(Catalogue, ListsRealProgramsOnce) {
    const auto foo = install(L"fake_foo", L"Foo", L"Foo.exe");
    const auto firefox = install(L"fake_firefox", L"Mozilla Firefox", L"firefox.exe");
    const auto npp = install(L"fake_notepadpp", L"Notepad++", L"notepad++.exe");
    const auto baz = install(L"fake_foo", L"Baz", L"baz.exe");
    const auto other = install(L"fake_other", L"Other", L"other.exe");
    // These three files really exist, so their entries below cannot be dropped merely because the
    // file is missing.
    install(L"fake_foo", L"Foo", L"unins000.exe");
    install(L"fake_foo", L"Foo", L"setup.exe");
    install(L"fake_foo", L"Foo", L"UpdateHelper.exe");
    // The same fake program under the same display name is listed as baz.exe, so it is the path of
    // this copy that keeps it out.
    const auto keepass = install(L"fake_foo", L"Vault", L"KeePass.exe");

    // Both hives name the same file, spelled with quotes and an icon index. One result may remain,
    // with the current user's name "Foo App 1.2.3".
    entry(HKEY_CURRENT_USER, L"foo", L"Foo App 1.2.3", L"\"" + foo + L"\",0");
    entry(HKEY_LOCAL_MACHINE, L"foo-machine", L"foo app", L"\"" + foo + L"\",0");
    entry(HKEY_LOCAL_MACHINE, L"firefox", L"Mozilla Firefox (x64 en-US)", firefox + L",1");
    // The spaces around the name have to go: the result is "Notepad++ 8.6.2".
    entry(HKEY_CURRENT_USER, L"npp", L"  Notepad++ 8.6.2 ", npp);
    entry(HKEY_CURRENT_USER, L"baz", L"Foo App", L"%TIKO_TEST_ROOT%\\Baz\\baz.exe", REG_EXPAND_SZ);
    entry(HKEY_CURRENT_USER, L"mismatch", L"Different Name", other);
    entry(HKEY_CURRENT_USER, L"ico", L"Foo App", root_ + L"\\Foo\\foo.ico");
    entry(HKEY_CURRENT_USER, L"unins", L"Foo App", root_ + L"\\Foo\\unins000.exe");
    entry(HKEY_CURRENT_USER, L"setup", L"Foo App", root_ + L"\\Foo\\setup.exe");
    entry(HKEY_CURRENT_USER, L"helper", L"Foo App", root_ + L"\\Foo\\UpdateHelper.exe");
    entry(HKEY_CURRENT_USER, L"keepass", L"Foo App", keepass);
    entry(HKEY_CURRENT_USER, L"unquoted", L"Foo App", L"\"" + foo);
    entry(HKEY_CURRENT_USER, L"network", L"Foo App", L"\\\\nowhere\\share\\foo.exe");
    entry(HKEY_CURRENT_USER, L"missing", L"Foo App", root_ + L"\\Nope\\foo.exe");
    entry(HKEY_CURRENT_USER, L"no-icon", L"Foo App", L"");
    entry(HKEY_CURRENT_USER, L"blank-name", L"   ", foo);

    const auto apps = read();
    // Must stop the test on a wrong count, because the lines below index four elements.
    ASSERT_EQ(apps.size(), 4u) << activity::toJson(apps).dump(1);
    // Ordered by display name ignoring case; the current user's entry wins over the machine's.
    EXPECT_EQ(apps[0].displayName, "Foo App");
    // "Foo App" is a prefix of "Foo App 1.2.3" and so sorts before it, although its entry was
    // written later.
    EXPECT_EQ(apps[0].id, lower(baz));
    EXPECT_EQ(apps[1].displayName, "Foo App 1.2.3");
    EXPECT_EQ(apps[1].id, lower(foo));
    EXPECT_EQ(apps[1].executableName, "foo.exe");
    EXPECT_EQ(apps[2].displayName, "Mozilla Firefox (x64 en-US)");
    EXPECT_EQ(apps[2].id, lower(firefox));
    EXPECT_EQ(apps[3].displayName, "Notepad++ 8.6.2");
    EXPECT_EQ(apps[3].executableName, "notepad++.exe");
}

// Registers the program by its 8.3 short path and expects the id to be the long path, so that both
// spellings mean one program.
TEST_F(Catalogue, ShortPathsBecomeTheLongPath) {
    const auto foo = install(L"fake_foo", L"A Folder With A Long Name", L"Foo Application.exe");
    wchar_t shortPath[MAX_PATH];
    const DWORD n = GetShortPathNameW(foo.c_str(), shortPath, MAX_PATH);
    ASSERT_GT(n, 0u);
    // Fails with a clear message on a volume that gives out no short names, where the rest would
    // prove nothing.
    ASSERT_NE(std::wstring(shortPath, n), foo) << "no short name to test with";
    entry(HKEY_CURRENT_USER, L"foo", L"Foo App", std::wstring(shortPath, n));
    const auto apps = read();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].id, lower(foo));
    EXPECT_EQ(lower(longPathOf(std::wstring(shortPath, n))), lower(foo));
}

TEST(DisplayIcon, ExecutablePath) {
    // Quotes, the icon index after the comma and trailing spaces are all removed. An opening quote
    // that is never closed gives no path at all.
    const std::pair<std::wstring, std::optional<std::wstring>> cases[] = {
        {L"\"C:\\A B\\app.exe\",0", L"C:\\A B\\app.exe"},
        {L"C:\\A\\app.exe,1", L"C:\\A\\app.exe"},
        {L"C:\\A\\app.exe  ", L"C:\\A\\app.exe"},
        {L"\"C:\\A\\app.exe", std::nullopt},
    };
    for (const auto& [icon, path] : cases) {
        EXPECT_EQ(executableFromDisplayIcon(icon), path);
    }
}

// What is installed on the machine is unknown, so only the shape is checked; an empty list passes
// as well.
TEST(DefaultCatalogue, ReadsTheRealRegistryWithoutFailing) {
    const auto apps = readInstalledApplications();
    for (const auto& app : apps) {
        EXPECT_FALSE(app.id.empty());
    }
    EXPECT_TRUE(get_activity_apps().is_array());
}

TEST(Dpapi, RoundTripAndForeignValues) {
    DpapiSecretProtector protector;
    const auto sealed = protector.protect("sk-dpapi-secret");
    ASSERT_TRUE(sealed) << sealed.error();
    EXPECT_EQ(sealed.value().rfind("tiko-protected:v1:dpapi:", 0), 0u);
    EXPECT_EQ(sealed.value().find("sk-dpapi"), std::string::npos);
    EXPECT_EQ(protector.unprotect(sealed.value()), "sk-dpapi-secret");
    std::string damaged = sealed.value();
    // Changes one character eight places from the end, ahead of any base64 padding, which is two
    // characters at most. The text still decodes, so it is the unsealing that has to refuse it.
    damaged[damaged.size() - 8] = damaged[damaged.size() - 8] == 'A' ? 'B' : 'A';
    EXPECT_EQ(protector.unprotect(damaged), std::nullopt);
    // A value sealed under another scheme's prefix, then one with the right prefix but characters
    // outside base64: both must give nothing, not an error thrown at the caller.
    EXPECT_EQ(protector.unprotect("tiko-protected:v1:key-file:AAAA"), std::nullopt);
    EXPECT_EQ(protector.unprotect("tiko-protected:v1:dpapi:not base64!"), std::nullopt);
}

// Checks at once and then every 50 ms, up to 200 times, so it gives up after about 10 seconds plus
// the time the condition itself takes.
bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 200; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Windows need a display: Wine without one creates none. tests/win32/run gives the Wine session
// a private X server; without one these tests fail rather than pass unseen.
std::string displayName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "(DISPLAY is not set)";
}

bool haveDisplay() {
    // Creating a window is itself the test for a display. It has no visible style and is destroyed
    // at once, so it cannot disturb the foreground.
    HWND probe = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr)
        return false;
    DestroyWindow(probe);
    return true;
}

// One of the fake programs with its command line, running until the end of the test.
class FakeProgram {
public:
    // A constructor cannot use ASSERT, so a failed start is only remembered, and tests must check
    // started() before they wait for a window.
    FakeProgram(const std::wstring& name, const std::wstring& arguments) {
        const std::wstring exe = folderOfThisProgram() + L"\\" + name + L".exe";
        std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        // CreateProcessW may write into the command line, hence a local string and data(). The
        // quoted path comes first, as is usual; the fake program's wWinMain receives only the
        // arguments after it.
        started_ = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                  nullptr, nullptr, &si, &process_) != FALSE;
    }
    ~FakeProgram() {
        if (started_) {
            // TerminateProcess does not wait, so this waits up to 5 seconds for the process to end
            // before the handles are closed and the next window is shown.
            TerminateProcess(process_.hProcess, 0);
            WaitForSingleObject(process_.hProcess, 5000);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    // A copy would terminate the process and close both handles a second time.
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    bool started() const { return started_; }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// Handles this thread's window messages, so that its own windows can come to the front.
void pumpMessages() {
    MSG msg;
    // PeekMessageW returns at once when the queue is empty, so this can be called on every round
    // of a polling loop.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

TEST(ForegroundProbe, ReportsAnotherProgramsWindow) {
    ASSERT_TRUE(haveDisplay()) << "Wine could not open the display " << displayName();
    const FakeProgram other(L"fake_other", L"Quarterly report - Other");
    ASSERT_TRUE(other.started());
    WinForegroundProbe probe;
    std::optional<activity::ForegroundWindow> window;
    // Each try overwrites window, so on success it holds the very reading that matched and the
    // checks below may dereference it.
    ASSERT_TRUE(waitFor([&] {
        window = probe.read();
        return window && window->executableName == "fake_other.exe";
    })) << "the program's window never came to the foreground";
    const std::wstring exe = folderOfThisProgram() + L"\\fake_other.exe";
    // The probe reports the long path in lower case; the expected path is converted too, in case
    // the tests were started through a short one.
    EXPECT_EQ(window->imagePath, lower(longPathOf(exe)));
    EXPECT_EQ(window->displayName, "fake_other");
    EXPECT_EQ(window->title, "Quarterly report - Other");
    EXPECT_FALSE(window->ownProcess);
}

// A window of this process, shown and asked to the front.
HWND showOwnWindow(const wchar_t* title, DWORD style, const activity::DisplayRect& r) {
    HWND window = CreateWindowExW(0, L"STATIC", title, style, r.x, r.y, r.width, r.height, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr) {
        ShowWindow(window, SW_SHOW);
        // Windows may refuse or delay this request, so callers poll until the window is in front.
        // They also have to destroy the window.
        SetForegroundWindow(window);
    }
    return window;
}

TEST(ForegroundProbe, OwnWindowIsBlocked) {
    ASSERT_TRUE(haveDisplay()) << "Wine could not open the display " << displayName();
    HWND window = showOwnWindow(L"Tiko settings", WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
    ASSERT_NE(window, nullptr);
    WinForegroundProbe probe;
    std::optional<activity::ForegroundWindow> record;
    const bool seen = waitFor([&] {
        pumpMessages();
        record = probe.read();
        return record && record->ownProcess;
    });
    // Has to be read while the window still exists. The window is then destroyed before the first
    // ASSERT, since a failure there would return and leave it on screen for later tests.
    const std::string result = activity::get_active_window(probe, true, {}).dump();
    DestroyWindow(window);
    ASSERT_TRUE(seen);
    EXPECT_EQ(record->title, "Tiko settings");
    EXPECT_EQ(result, R"({"status":"blocked","reason":"built-in"})");
}

// RECT excludes its right and bottom edges, so right minus left is the full width: 0 to 1920 gives
// 1920. If the query fails, info stays zero and the width is 0.
activity::DisplayRect primaryMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT& r = info.rcMonitor;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Whether the probe sees the fake program's window of this title in front.
bool inFront(WinForegroundProbe& probe, const std::string& title) {
    const auto window = probe.read();
    return window && window->executableName == "fake_foo.exe" && window->title == title;
}

TEST(FullscreenDisplay, APopupOverTheMonitorFillsItAndANormalWindowDoesNot) {
    ASSERT_TRUE(haveDisplay()) << "Wine could not open the display " << displayName();
    const activity::DisplayRect monitor = primaryMonitor();
    ASSERT_GT(monitor.width, 0);
    WinForegroundProbe probe;
    {
        // The inner scope ends this program before the next one starts, so its popup cannot cover
        // the monitor while the normal window is tested.
        const FakeProgram slides(L"fake_foo", L"--fullscreen Slides");
        ASSERT_TRUE(slides.started());
        ASSERT_TRUE(waitFor([&] { return probe.fullscreenDisplay() == monitor; }))
            << "the popup never filled the monitor";
        EXPECT_EQ(activity::get_fullscreen_display(probe).dump(),
                  R"({"fullscreen":true,"display":{"x":)" + std::to_string(monitor.x) + R"(,"y":)" +
                      std::to_string(monitor.y) + R"(,"width":)" + std::to_string(monitor.width) +
                      R"(,"height":)" + std::to_string(monitor.height) + "}}");
    }
    const FakeProgram notes(L"fake_foo", L"Notes");
    ASSERT_TRUE(notes.started());
    std::optional<activity::DisplayRect> filled;
    // Tests run side by side: read it while that window is in front before and after.
    ASSERT_TRUE(waitFor([&] {
        // The title matters here, because the executable name is the same for both programs in
        // this test.
        if (!inFront(probe, "Notes"))
            return false;
        filled = probe.fullscreenDisplay();
        return inFront(probe, "Notes");
    }));
    // filled also starts out empty, but waitFor() succeeds only after a reading was stored, so
    // this is the probe's answer and not the initial value.
    EXPECT_EQ(filled, std::nullopt);
}

// The popup has exactly the monitor's rectangle, which counts as full screen for another program;
// being a window of this process is what must rule it out.
TEST(FullscreenDisplay, OwnPopupOverTheMonitorNeverCounts) {
    ASSERT_TRUE(haveDisplay()) << "Wine could not open the display " << displayName();
    const activity::DisplayRect monitor = primaryMonitor();
    HWND popup = showOwnWindow(L"Tiko overlay", WS_POPUP, monitor);
    ASSERT_NE(popup, nullptr);
    WinForegroundProbe probe;
    std::optional<activity::DisplayRect> filled;
    const bool seen = waitFor([&] {
        pumpMessages();
        // Comparing the handle before and after the reading makes sure that it was taken with this
        // popup in front and not another test's window.
        if (GetForegroundWindow() != popup)
            return false;
        filled = probe.fullscreenDisplay();
        return GetForegroundWindow() == popup;
    });
    // Destroyed before the ASSERT, so that a failure does not leave a popup over the whole
    // monitor.
    DestroyWindow(popup);
    ASSERT_TRUE(seen) << "the popup never came to the foreground";
    EXPECT_EQ(filled, std::nullopt);
}

} // namespace
} // namespace tiko::platform::windows
