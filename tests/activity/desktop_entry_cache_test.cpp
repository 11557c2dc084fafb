#include "host/platform/linux/x11/desktop_entry_cache.h"
#include "support/scratch_dir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tiko::platform::x11 {
namespace {

namespace fs = std::filesystem;

// A user folder with a subfolder, a system folder, and a search path folder, all last changed
// an hour ago unless a test changes them.
class CachedEntries : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(scratch_ / "user/applications/sub");
        fs::create_directories(scratch_ / "system/applications");
        fs::create_directories(scratch_ / "bin");
        install("editor");
        install("viewer");
        addEntry("system/applications/editor.desktop", "Editor", "editor");
        settle();
    }

    DesktopLookup lookup() const {
        return {{scratch_ / "user/applications", scratch_ / "system/applications"},
                {scratch_ / "bin"}};
    }
    void install(const std::string& program) {
        const fs::path p = scratch_ / "bin" / program;
        std::ofstream(p) << "\x7f"
                            "ELF";
        ::chmod(p.c_str(), 0755);
    }
    void addEntry(const std::string& file, const std::string& name, const std::string& program) {
        std::ofstream(scratch_ / file)
            << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << program << "\n";
    }
    // Every folder as if it was last changed an hour ago, and the cache up to date with that.
    void settle() {
        const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& item : fs::recursive_directory_iterator(scratch_.path())) {
            if (item.is_directory())
                fs::last_write_time(item.path(), anHourAgo);
        }
        cache_.entries(lookup());
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& app : *cache_.entries(lookup()))
            out.push_back(app.displayName);
        return out;
    }

    test::ScratchDir scratch_;
    DesktopEntryCache cache_;
};

TEST_F(CachedEntries, FollowsAppsInstalledAndRemoved) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(), Names{"Editor"});

    addEntry("system/applications/viewer.desktop", "Viewer", "viewer");
    EXPECT_EQ(names(), (Names{"Editor", "Viewer"}));
    settle();

    addEntry("user/applications/sub/photos.desktop", "Photos", "viewer");
    EXPECT_EQ(names(), (Names{"Photos", "Editor", "Viewer"}));
    settle();

    addEntry("user/applications/notes.desktop", "Notes", "notes"); // its program comes later
    EXPECT_EQ(names(), (Names{"Photos", "Editor", "Viewer"}));
    settle();
    install("notes");
    EXPECT_EQ(names(), (Names{"Notes", "Photos", "Editor", "Viewer"}));
    settle();

    fs::remove(scratch_ / "system/applications/editor.desktop");
    EXPECT_EQ(names(), (Names{"Notes", "Photos", "Viewer"}));
    settle();

    fs::remove_all(scratch_ / "user/applications");
    EXPECT_EQ(names(), Names{"Viewer"});
    fs::create_directories(scratch_ / "user/applications");
    addEntry("user/applications/viewer.desktop", "My Viewer", "viewer");
    EXPECT_EQ(names(), Names{"My Viewer"});
}

TEST_F(CachedEntries, KeepsWhatItReadWhileTheFoldersStayTheSame) {
    const auto first = cache_.entries(lookup());
    EXPECT_EQ(cache_.entries(lookup()), first);

    // Rewritten in place, the file leaves its folder as it was.
    addEntry("system/applications/editor.desktop", "Renamed Editor", "editor");
    EXPECT_EQ(cache_.entries(lookup()), first);

    DesktopLookup userOnly = lookup();
    userOnly.applicationFolders.pop_back();
    EXPECT_TRUE(cache_.entries(userOnly)->empty());
}

// A folder changed within the file system's clock tick may change again without a new time:
// it is listed again until it has been still for a while.
TEST_F(CachedEntries, ReadsAgainAfterAFolderChangedJustNow) {
    addEntry("system/applications/viewer.desktop", "Viewer", "viewer");
    EXPECT_EQ(names(), (std::vector<std::string>{"Editor", "Viewer"}));
    addEntry("system/applications/viewer.desktop", "Image Viewer", "viewer"); // in place
    EXPECT_EQ(names(), (std::vector<std::string>{"Editor", "Image Viewer"}));
}

} // namespace
} // namespace tiko::platform::x11
