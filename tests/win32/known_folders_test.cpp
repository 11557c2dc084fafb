/*
 * Checks that the user's roaming and local data folders are two different absolute paths, and that
 * the app's own folders are those same bases with one identifier appended.
 */
#include "host/platform/windows/known_folders.h"

#include <gtest/gtest.h>

namespace {

namespace win = tiko::platform::windows;

TEST(KnownFolders, AreAbsoluteAndDistinct) {
    const auto roaming = win::roamingAppDataFolder();
    const auto local = win::localAppDataFolder();
    ASSERT_TRUE(roaming.ok()) << roaming.error();
    ASSERT_TRUE(local.ok()) << local.error();
    EXPECT_TRUE(roaming.value().is_absolute()) << roaming.value();
    EXPECT_TRUE(local.value().is_absolute()) << local.value();
    EXPECT_NE(roaming.value(), local.value());
    // This expects the default profile layout, AppData\Roaming and AppData\Local; a profile
    // redirected to a folder with another last name would fail here.
    EXPECT_EQ(roaming.value().filename(), L"Roaming");
    EXPECT_EQ(local.value().filename(), L"Local");
}

TEST(KnownFolders, AppFoldersAreTheIdentifierUnderEachBase) {
    const auto roaming = win::roamingAppDataFolder();
    const auto local = win::localAppDataFolder();
    const auto appRoaming = win::appRoamingDataFolder();
    const auto appLocal = win::appLocalDataFolder();
    ASSERT_TRUE(appRoaming.ok()) << appRoaming.error();
    ASSERT_TRUE(appLocal.ok()) << appLocal.error();
    EXPECT_EQ(appRoaming.value(), roaming.value() / L"com.tiko.mer");
    EXPECT_EQ(appLocal.value(), local.value() / L"com.tiko.mer");
    EXPECT_TRUE(appRoaming.value().is_absolute());
}

} // namespace
