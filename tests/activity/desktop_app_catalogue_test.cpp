/*
 * Builds small trees of desktop entries and programs and checks what the Linux catalogue makes of
 * them. `readDesktopApplications()` gives the list of applications, `readDesktopEntries()` with
 * `desktopAppForWindow()` finds the entry behind a window, and one test reads the same tree both
 * ways because the ids have to agree. A program found as a binary is known by its lower-case real
 * path, while one started through a script or flatpak is known by its desktop file. Two plain
 * tests cover the search path and the splitting of Exec lines.
 */
#include "host/platform/linux/x11/desktop_app_catalogue.h"
#include "host/platform/linux/x11/window_app_match.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tiko::platform::x11 {
namespace {

namespace fs = std::filesystem;

// `canonical()` follows symbolic links and throws if the path does not exist, so the file has to
// be created first. The cast to unsigned char keeps `tolower()` defined for bytes above 127.
std::string lowerRealPath(const fs::path& p) {
    std::string s = fs::canonical(p).string();
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class DesktopCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // `mkdtemp()` replaces the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tiko-apps-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "user/applications/sub");
        fs::create_directories(root_ / "system/applications");
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "opt/Editor");
        fs::create_directories(root_ / "games");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The default content begins like an ELF binary, which the catalogue tells apart from a
    // script. The literal is split because E is a hex digit and would otherwise be read as part of
    // the \x7f escape.
    fs::path executable(const fs::path& rel, const std::string& content = "\x7f"
                                                                          "ELF") {
        const fs::path p = root_ / rel;
        std::ofstream(p) << content;
        ::chmod(p.c_str(), 0755);
        return p;
    }
    void entry(const fs::path& rel, const std::string& body) { std::ofstream(root_ / rel) << body; }
    std::vector<activity::InstalledApp> read() { return readDesktopApplications(lookup()); }
    // The order matters: the user's folder comes before the system's, so its entries win. `opt` is
    // left off the search path, so programs there are reached through a link or a full path.
    DesktopLookup lookup() const {
        return {{root_ / "user/applications", root_ / "system/applications"},
                {root_ / "bin", root_ / "games"}};
    }

    fs::path root_;
};

TEST_F(DesktopCatalogue, ReadsShownApplicationsWithRealExecutables) {
    const fs::path editor = executable("opt/Editor/Editor-Bin");
    fs::create_symlink(editor, root_ / "bin/editor");
    executable("bin/viewer");
    executable("bin/launcher.sh", "#!/bin/sh\nexec true\n");
    // Has a name that dir.desktop will look up on the search path, but a folder is not a program,
    // so that entry is left out.
    fs::create_directories(root_ / "bin/dir-not-file");

    entry("system/applications/editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\n"
          "Exec=editor --new-window %U\n");
    entry("system/applications/viewer.desktop",
          "# comment\n[Desktop Entry]\nType=Application\nName = Image Viewer\n"
          "Exec=env LANG=C GDK_BACKEND=x11 viewer %f\n[Desktop Action New]\nName=Other\n");
    entry("system/applications/hidden.desktop",
          "[Desktop Entry]\nType=Application\nName=Hidden\nExec=viewer\nNoDisplay=true\n");
    entry("system/applications/script.desktop",
          "[Desktop Entry]\nType=Application\nName=Script\nExec=launcher.sh\n");
    entry("system/applications/link.desktop",
          "[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.com\n");
    entry("system/applications/missing.desktop",
          "[Desktop Entry]\nType=Application\nName=Gone\nExec=not-installed\n");
    entry("system/applications/dir.desktop",
          "[Desktop Entry]\nType=Application\nName=Dir\nExec=dir-not-file\n");
    entry("system/applications/keepass.desktop",
          "[Desktop Entry]\nType=Application\nName=KeePassXC\nExec=" + editor.string() + "\n");
    // The quotes have to come off before the path is looked up. It leads to the same binary as
    // editor.desktop, which sorts before quoted.desktop, so the name "Text Editor" is the one
    // kept.
    entry("system/applications/quoted.desktop",
          "[Desktop Entry]\nType=Application\nName=Quoted Editor\nExec=\"" + editor.string() +
              "\" \"%f\"\n");
    // A user entry with the same desktop-file id hides the system one.
    entry("user/applications/viewer.desktop",
          "[Desktop Entry]\nType=Application\nName=My Viewer\nExec=" +
              (root_ / "bin/viewer").string() + "\n");
    // A program given with a folder but no leading slash yields no application, although
    // bin/viewer exists under the test's root.
    entry("user/applications/sub/relative.desktop",
          "[Desktop Entry]\nType=Application\nName=Relative\nExec=bin/viewer\n");

    const std::string lowerEditor = lowerRealPath(editor);
    const auto apps = read();
    // Fatal on failure, because the lines below index three elements. The list is ordered by
    // display name, not by file name.
    ASSERT_EQ(apps.size(), 3u) << activity::toJson(apps).dump();
    EXPECT_EQ(apps[0].displayName, "My Viewer");
    EXPECT_EQ(apps[0].id, lowerRealPath(root_ / "bin/viewer"));
    EXPECT_EQ(apps[0].executableName, "viewer");
    // A script's window reports its interpreter: the entry is known by its desktop-file id.
    EXPECT_EQ(apps[1].displayName, "Script");
    EXPECT_EQ(apps[1].id, "applications/script.desktop");
    EXPECT_EQ(apps[1].executableName, "script.desktop");
    // Two entries for one program: the first by desktop-file order is kept.
    EXPECT_EQ(apps[2].displayName, "Text Editor");
    EXPECT_EQ(apps[2].id, lowerEditor);
    EXPECT_EQ(apps[2].executableName, "editor-bin");
}

// Applications started through a script or a launcher, whose windows belong to another program,
// are matched the freedesktop.org way and share one id between the catalogue and the probe.
TEST_F(DesktopCatalogue, WindowsFindTheirEntryAndItsId) {
    // Lies outside the search path and is named by no entry: it plays the program that owns the
    // browser's windows, while the entry names the script.
    executable("opt/browser-bin");
    executable("bin/browser", "#!/bin/sh\nexec browser-bin \"$@\"\n");
    executable("bin/chat-launcher", "#!/bin/sh\n");
    // Has binary content, yet the two entries that run it get their ids from their desktop files;
    // its path would be the same for both.
    executable("bin/flatpak");
    const fs::path editor = executable("opt/Editor/Editor-Bin");
    fs::create_symlink(editor, root_ / "bin/editor");
    executable("games/oneko");

    const auto app = [&](const char* file, const std::string& lines) {
        entry(fs::path("system/applications") / file,
              "[Desktop Entry]\nType=Application\n" + lines + "\n");
    };
    app("browser.desktop", "Name=Web Browser\nExec=browser %U\nStartupWMClass=browser");
    app("org.example.Chat.desktop", "Name=Chat\nExec=chat-launcher");
    app("org.mozilla.firefox.desktop",
        "Name=Firefox\nExec=flatpak run --command=firefox org.mozilla.firefox @@u %u @@\n"
        "StartupWMClass=firefox");
    app("org.gnome.Gedit.desktop", "Name=Text Editor (Flatpak)\nExec=" +
                                       (root_ / "bin/flatpak").string() + " run org.gnome.Gedit");
    app("editor.desktop", "Name=Editor\nExec=editor\nStartupWMClass=Editor");
    app("oneko.desktop", "Name=Oneko\nExec=oneko -fg black -bg white");

    const std::string editorId = lowerRealPath(editor);
    const std::string onekoId = lowerRealPath(root_ / "games/oneko");
    std::vector<std::string> catalogueIds;
    for (const auto& a : read())
        catalogueIds.push_back(a.id);
    // Ordered by display name, from Chat to Web Browser. Ids taken from desktop files are lowered
    // too, as org.example.Chat.desktop shows.
    EXPECT_EQ(catalogueIds,
              (std::vector<std::string>{"applications/org.example.chat.desktop", editorId,
                                        "applications/org.mozilla.firefox.desktop", onekoId,
                                        "applications/org.gnome.gedit.desktop",
                                        "applications/browser.desktop"}));

    const auto entries = readDesktopEntries(lookup());
    // The executable is tried first, then the window class against StartupWMClass or the
    // desktop-file name, without regard to case. The Python path belongs to no entry, but the
    // class "org.example.Chat" still leads to Chat.
    const struct {
        const char* what;
        std::string exe;
        WindowClass windowClass;
        std::string id; // empty: no entry
        std::string name;
    } windows[] = {
        {"script launcher, by StartupWMClass in another case",
         lowerRealPath(root_ / "opt/browser-bin"),
         {"browser (/tmp/profile)", "Browser"},
         "applications/browser.desktop",
         "Web Browser"},
        {"by desktop-file name",
         "/usr/bin/python3.11",
         {"chat", "org.example.Chat"},
         "applications/org.example.chat.desktop",
         "Chat"},
        {"flatpak export by StartupWMClass",
         "/app/lib/firefox/firefox",
         {"Navigator", "firefox"},
         "applications/org.mozilla.firefox.desktop",
         "Firefox"},
        {"flatpak export by desktop-file name",
         "/app/bin/gedit",
         {"gedit", "org.gnome.gedit"},
         "applications/org.gnome.gedit.desktop",
         "Text Editor (Flatpak)"},
        {"the executable decides before the class",
         editorId,
         {"browser", "Browser"},
         editorId,
         "Editor"},
        {"a game found outside $PATH", onekoId, {}, onekoId, "Oneko"},
        {"no entry, and an empty class names none", "/usr/bin/other", {}, "", ""},
        {"no entry for the launcher itself",
         lowerRealPath(root_ / "bin/flatpak"),
         {"x", "X"},
         "",
         ""},
    };
    for (const auto& w : windows) {
        // Null means that no entry fits, which the empty id and name in a row stand for.
        const DesktopApp* found = desktopAppForWindow(entries, w.exe, w.windowClass);
        EXPECT_EQ(found ? found->id : "", w.id) << w.what;
        EXPECT_EQ(found ? found->displayName : "", w.name) << w.what;
    }
}

TEST(DesktopSearchPath, AddsTheGamesFolders) {
    // Copied into a string at once, since `setenv()` may invalidate what `getenv()` returned.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", "/opt/x/bin:/usr/games", 1);
    // Read while PATH is replaced; /usr/games is in it already, so just /usr/local/games is
    // appended and nothing is listed twice.
    const auto withGames = defaultSearchPath();
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(withGames, (std::vector<fs::path>{"/opt/x/bin", "/usr/games", "/usr/local/games"}));
}

TEST(DesktopExec, SplitsArguments) {
    // Field codes such as %U and %i vanish, while %% becomes one percent sign, inside quotes too.
    // Quotes keep "/opt/My App/run" together as one argument, and a backslash inside them can
    // escape a quote or another backslash.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"foo --bar %U", {"foo", "--bar"}},
        {"\"/opt/My App/run\" -x", {"/opt/My App/run", "-x"}},
        {R"("a \"q\" \\ b" c)", {R"(a "q" \ b)", "c"}},
        {"app 100%% %i", {"app", "100%"}},
        {R"("/opt/100%% sure/run" "%%")", {"/opt/100% sure/run", "%"}},
        {"app\\sname", {"app", "name"}}, // \s is a space, and spaces split arguments
        {"", {}},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(splitExec(in), out) << in;
    }
}

} // namespace
} // namespace tiko::platform::x11
