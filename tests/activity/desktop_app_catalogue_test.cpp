#include "host/platform/linux/x11/desktop_app_catalogue.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tiko::platform::x11 {
namespace {

namespace fs = std::filesystem;

class DesktopCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tiko-apps-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "user/applications/sub");
        fs::create_directories(root_ / "system/applications");
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "opt/Editor");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path executable(const fs::path& rel, const std::string& content = "\x7f"
                                                                          "ELF") {
        const fs::path p = root_ / rel;
        std::ofstream(p) << content;
        ::chmod(p.c_str(), 0755);
        return p;
    }
    void entry(const fs::path& rel, const std::string& body) { std::ofstream(root_ / rel) << body; }
    std::vector<activity::InstalledApp> read() {
        return readDesktopApplications({root_ / "user/applications", root_ / "system/applications"},
                                       {root_ / "bin"});
    }

    fs::path root_;
};

TEST_F(DesktopCatalogue, ReadsShownApplicationsWithRealExecutables) {
    const fs::path editor = executable("opt/Editor/Editor-Bin");
    fs::create_symlink(editor, root_ / "bin/editor");
    executable("bin/viewer");
    executable("bin/launcher.sh", "#!/bin/sh\nexec true\n");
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
    entry("system/applications/quoted.desktop",
          "[Desktop Entry]\nType=Application\nName=Quoted Editor\nExec=\"" + editor.string() +
              "\" \"%f\"\n");
    // A user entry with the same desktop-file id hides the system one.
    entry("user/applications/viewer.desktop",
          "[Desktop Entry]\nType=Application\nName=My Viewer\nExec=" +
              (root_ / "bin/viewer").string() + "\n");
    entry("user/applications/sub/relative.desktop",
          "[Desktop Entry]\nType=Application\nName=Relative\nExec=bin/viewer\n");

    std::string lowerEditor = fs::canonical(editor).string();
    for (char& c : lowerEditor)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto apps = read();
    ASSERT_EQ(apps.size(), 2u) << activity::toJson(apps).dump();
    EXPECT_EQ(apps[0].displayName, "My Viewer");
    std::string lowerViewer = fs::canonical(root_ / "bin/viewer").string();
    for (char& c : lowerViewer)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(apps[0].id, lowerViewer);
    EXPECT_EQ(apps[0].executableName, "viewer");
    // Two entries for one program: the first by desktop-file order is kept.
    EXPECT_EQ(apps[1].displayName, "Text Editor");
    EXPECT_EQ(apps[1].id, lowerEditor);
    EXPECT_EQ(apps[1].executableName, "editor-bin");
}

TEST(DesktopExec, SplitsArguments) {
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
