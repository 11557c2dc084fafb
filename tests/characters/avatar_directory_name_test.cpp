/*
 * Turns an avatar's display name into a folder name and makes it differ from the names already
 * taken.
 */
#include "ui/shared/characters/avatar_directory_name.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

TEST(AvatarDirectoryName, FollowsTheDisplayName) {
    struct Row {
        std::string display;
        std::string name;
    };
    // Runs of other characters become one hyphen and none stays at either end, so " Ñ" gives a
    // single hyphen and a leading "Ü" gives nothing. The result is cut at 40 characters, and
    // "avatar" stands in when nothing is left.
    for (const Row& row : std::vector<Row>{
             {"Robo", "robo"},
             {"  My Cool -- Cat!! ", "my-cool-cat"},
             {"Ünïcode Ñame", "n-code-ame"},
             {"\u212Aelvin", "kelvin"}, // the Kelvin sign lower-cases to a plain k
             {"***", "avatar"},
             {"", "avatar"},
             {std::string(50, 'a'), std::string(40, 'a')},
             {"../../etc/passwd", "etc-passwd"},
             {"CON", "con-2"}, // a name Windows keeps for a device is never used
         }) {
        EXPECT_EQ(newAvatarDirectoryName(row.display, {}, 0), row.name) << row.display;
    }
}

TEST(AvatarDirectoryName, TakenNamesGetANumberThenATimeStamp) {
    EXPECT_EQ(newAvatarDirectoryName("Robo", {"robo"}, 0), "robo-2");
    // Taken names are compared without regard to case.
    EXPECT_EQ(newAvatarDirectoryName("Robo", {"ROBO", "Robo-2"}, 0), "robo-3");
    std::vector<std::string> taken = {"robo"};
    for (int n = 2; n <= 999; ++n) {
        taken.push_back("robo-" + std::to_string(n));
    }
    // With 2 to 999 used up, the time is appended in base 36: 36 * 36 + 35 = 1331 is "10z".
    EXPECT_EQ(newAvatarDirectoryName("Robo", taken, 36 * 36 + 35), "robo-10z");
}

} // namespace
} // namespace tiko::ui
