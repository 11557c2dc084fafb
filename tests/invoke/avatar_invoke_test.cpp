// The avatar commands through the command tool, and a save killed at every moment of its run.

#include "invoke_process.h"
#include "support/avatar_fixtures.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tiko::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A save of `count` images whose bytes all say `tag`, small enough for one command-line
// argument.
std::string saveArgs(const std::string& tag, int count) {
    Json images = Json::array();
    for (int i = 0; i < count; ++i) {
        images.push_back({{"slot", "frame-" + std::to_string(i)},
                          {"extension", "png"},
                          {"data", test::base64(tag + std::string(400, 'x'))}});
    }
    return Json{{"id", "robo"}, {"manifest", "{\"name\":\"" + tag + "\"}"}, {"images", images}}
        .dump();
}

class AvatarInvoke : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sandbox.valid()); }
    fs::path avatars() const { return sandbox.appData() / "avatars"; }

    InvokeSandbox sandbox;
};

TEST_F(AvatarInvoke, SavesListsAndDeletesInTheUsersDataFolder) {
    const auto saved = sandbox.run("save_user_avatar", saveArgs("one", 2));
    ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    const Json record = Json::parse(saved.out);
    EXPECT_EQ(record.at("directory"), (avatars() / "robo").string());
    EXPECT_EQ(sandbox.run("list_user_avatars", "{}").out, "[" + saved.out + "]");
    EXPECT_EQ(sandbox.run("list_user_avatar_folders", "{}").out, R"(["robo"])");

    const auto pack =
        sandbox.run("save_avatar_poses",
                    Json{{"avatarId", "tobble"},
                         {"packId", "focus"},
                         {"manifestPatch", R"({"animations":{}})"},
                         {"images", {Json::array({"bored-01", "png", test::base64("frame")})}}}
                        .dump());
    ASSERT_EQ(pack.exitCode, 0) << pack.out;
    EXPECT_EQ(test::treeOf(sandbox.appData() / "avatar-poses"),
              (std::map<std::string, std::string>{
                  {"tobble/focus/bored-01.png", "frame"},
                  {"tobble/focus/manifest.json", R"({"animations":{}})"}}));

    const auto refused = sandbox.run("delete_user_avatar", R"({"id":"../robo"})");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out,
              "\"../robo\" may only contain letters, numbers, hyphens and underscores");
    const auto deleted = sandbox.run("delete_user_avatar", R"({"id":"robo"})");
    EXPECT_EQ(deleted.exitCode, 0);
    EXPECT_EQ(deleted.out, "null");
    EXPECT_EQ(sandbox.run("list_user_avatars", "{}").out, "[]");
}

// A save killed at moments spread over its whole run: afterwards the avatar is the old one or
// the new one, whole, and the next command leaves nothing else behind.
TEST_F(AvatarInvoke, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewAvatar) {
    const std::string oldArgs = saveArgs("old", 60);
    const std::string newArgs = saveArgs("new", 120);
    ASSERT_EQ(sandbox.run("save_user_avatar", newArgs).exitCode, 0);
    const auto newTree = test::treeOf(avatars());
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(sandbox.run("save_user_avatar", oldArgs).exitCode, 0);
    const auto runMicros = timer.nsecsElapsed() / 1000;
    const auto oldTree = test::treeOf(avatars());

    constexpr int kMoments = 40;
    int killedWhileRunning = 0;
    int endedOld = 0;
    int endedNew = 0;
    for (int k = 0; k < kMoments; ++k) {
        if (test::treeOf(avatars()) != oldTree) {
            ASSERT_EQ(sandbox.run("save_user_avatar", oldArgs).exitCode, 0);
        }
        // From well before the save starts to a little after a normal run ends.
        const std::chrono::microseconds after(runMicros * 3 * k / (2 * kMoments));
        killedWhileRunning += sandbox.runAndKill("save_user_avatar", newArgs, after) ? 1 : 0;

        const auto robo = test::treeOf(avatars() / "robo");
        const auto aside = test::treeOf(avatars() / ".robo.old");
        const auto inPlace = [](const std::map<std::string, std::string>& tree) {
            std::map<std::string, std::string> out;
            for (const auto& [path, bytes] : tree) {
                out["robo/" + path] = bytes;
            }
            return out;
        };
        EXPECT_TRUE(inPlace(robo) == oldTree || inPlace(robo) == newTree ||
                    inPlace(aside) == oldTree)
            << "killed after " << after.count() << " us";

        const auto folders = sandbox.run("list_user_avatar_folders", "{}");
        EXPECT_EQ(folders.out, R"(["robo"])");
        EXPECT_EQ(test::namesIn(avatars()), std::vector<std::string>{"robo"})
            << "killed after " << after.count() << " us";
        const auto after_ = test::treeOf(avatars());
        EXPECT_TRUE(after_ == oldTree || after_ == newTree)
            << "killed after " << after.count() << " us";
        endedOld += after_ == oldTree ? 1 : 0;
        endedNew += after_ == newTree ? 1 : 0;
    }
    // Kills land before, during and after the save; which side each ends on is timing.
    EXPECT_GT(killedWhileRunning, 0);
    RecordProperty("killedWhileRunning", killedWhileRunning);
    RecordProperty("endedOld", endedOld);
    RecordProperty("endedNew", endedNew);
}

} // namespace
} // namespace tiko::testing
