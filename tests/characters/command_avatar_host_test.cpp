// The page's avatar host over named commands: first against a host whose answers the test
// writes, then against the real commands on a scratch data folder.

#include "fake_avatar_host.h"
#include "host/avatars/avatar_commands.h"
#include "support/manual_task_runner.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/characters/command_avatar_host.h"
#include "ui/shared/characters/pose_catalogue.h"
#include "ui/shared/page/dispatcher_commands.h"

#include <deque>
#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

using Json = HostCommands::Json;

// Answers each command from a table, later, the way the host does.
class ScriptedCommands final : public HostCommands {
public:
    std::map<std::string, Result<Json>> answers;
    // Keeps every call in order with its arguments, so a test can check what was sent as well as
    // what came back.
    std::vector<std::pair<std::string, Json>> calls;
    // Replies wait here until waitFor runs them; none is given from inside invoke.
    std::deque<std::function<void()>> pending;

    void invoke(const std::string& name, const Json& args, Reply reply) override {
        calls.emplace_back(name, args);
        const auto it = answers.find(name);
        // A command without an entry in the table fails like one the host does not know, so a test
        // only writes the answers it needs.
        Result<Json> answer = it != answers.end()
                                  ? it->second
                                  : Result<Json>::failure("Command " + name + " not found");
        pending.push_back([reply = std::move(reply), answer] { reply(answer); });
    }
    // Runs replies in the order of the calls until the awaited one has arrived. It also stops when
    // the queue is empty, so a reply that never comes cannot hang the test.
    void waitFor(const std::function<bool()>& answered) {
        while (!answered() && !pending.empty()) {
            // Taken off the queue before it runs, because a reply may invoke another command and
            // add to the queue.
            auto next = std::move(pending.front());
            pending.pop_front();
            next();
        }
    }
};

class CommandAvatarHostTest : public ::testing::Test {
protected:
    ScriptedCommands commands;
    // Declared after the commands it is built on, since members are constructed in that order. The
    // second argument is how the host waits: it makes a blocking call out of commands that answer
    // later.
    CommandAvatarHost host{commands, [this](const auto& answered) { commands.waitFor(answered); }};
};

TEST_F(CommandAvatarHostTest, ListsBecomeTheRecordsThePagesUse) {
    // The second element is not an object. It is skipped, and the good record beside it still
    // comes through instead of the whole list failing.
    commands.answers.emplace("list_user_avatars", Json::parse(R"([
        {"id":"robo","directory":"/d/avatars/robo","manifest":"{}","modified":1700000000123},
        "not a record"])"));
    commands.answers.emplace("list_avatar_poses", Json::parse(R"([
        {"avatarKey":"user:robo","packId":"focus","directory":"/d/p","manifest":"{\"animations\":{}}",
         "modified":5}])"));
    commands.answers.emplace("list_user_avatar_folders", Json::parse(R"(["broken","robo"])"));

    const auto avatars = host.listUserAvatars();
    ASSERT_TRUE(avatars.ok());
    ASSERT_EQ(avatars->size(), 1u);
    EXPECT_EQ(avatars->at(0).id, "robo");
    EXPECT_EQ(avatars->at(0).directory, "/d/avatars/robo");
    EXPECT_EQ(avatars->at(0).manifest, "{}");
    // The host sends the time as a number and the record holds it as text. This value does not fit
    // in 32 bits, so it also shows that no digits are lost.
    EXPECT_EQ(avatars->at(0).modified, "1700000000123");

    const auto packs = host.listAvatarPoses();
    ASSERT_TRUE(packs.ok());
    ASSERT_EQ(packs->size(), 1u);
    EXPECT_EQ(packs->at(0).avatarKey, "user:robo");
    // The manifest is still one JSON string at this point; parsing it is left to a later step.
    EXPECT_EQ(packs->at(0).manifest, Json("{\"animations\":{}}"));
    EXPECT_EQ(packs->at(0).modified, "5");

    EXPECT_EQ(host.listUserAvatarFolders().value(), (std::vector<std::string>{"broken", "robo"}));
}

TEST_F(CommandAvatarHostTest, SavesAndDeletesSendTheCommandsArgumentsAndPassErrorsOn) {
    // The answers differ on purpose: a failure, null and an empty object. Null and an object both
    // count as success for a save or delete, and the failure text reaches the caller unchanged.
    commands.answers.emplace("save_user_avatar",
                             Result<Json>::failure("Could not install the pack: disk full"));
    commands.answers.emplace("delete_user_avatar", Json());
    commands.answers.emplace("save_avatar_poses", Json::object());
    commands.answers.emplace("delete_avatar_poses", Json());
    commands.answers.emplace("list_user_avatars", Json::object());

    EXPECT_EQ(host.saveUserAvatar("robo", "{}", {{"idle", "png", "AAAA"}}).error(),
              "Could not install the pack: disk full");
    EXPECT_TRUE(host.deleteUserAvatar("robo").ok());
    EXPECT_TRUE(host.saveAvatarPoses("user:robo", "focus", "{}", {}).ok());
    EXPECT_TRUE(host.deleteAvatarPoses("tobble", "focus").ok());
    // An answer of the wrong shape becomes an error that names the command, not an empty list,
    // which would look like a user without avatars.
    EXPECT_EQ(host.listUserAvatars().error(), "The answer to list_user_avatars is not a list");
    EXPECT_EQ(host.listAvatarPoses().error(), "Command list_avatar_poses not found");

    // Four saves and deletes plus the two lists; a failed command is sent once and not tried
    // again.
    ASSERT_EQ(commands.calls.size(), 6u);
    EXPECT_EQ(commands.calls[0].first, "save_user_avatar");
    // Compared as text, so the names of the arguments and their order are both fixed.
    EXPECT_EQ(
        commands.calls[0].second.dump(),
        R"({"id":"robo","manifest":"{}","images":[{"slot":"idle","extension":"png","data":"AAAA"}]})");
    EXPECT_EQ(commands.calls[1].second.dump(), R"({"id":"robo"})");
    // The key goes out as "avatarId", although the records that come back call it "avatarKey".
    EXPECT_EQ(commands.calls[2].second.dump(),
              R"({"avatarId":"user:robo","packId":"focus","manifestPatch":"{}","images":[]})");
    EXPECT_EQ(commands.calls[3].second.dump(), R"({"avatarId":"tobble","packId":"focus"})");
}

// The registry over the real commands and a scratch data folder, end to end.
class RegistryOverHostTest : public ::testing::Test {
protected:
    // Runs after all members are built, so the commands are registered before the test body makes
    // its first request.
    RegistryOverHostTest() {
        avatars::registerAvatarCommands(dispatcher, {scratch.path(), nullptr});
    }

    test::ScratchDir scratch;
    test::ManualTaskRunner tasks;
    host::CommandDispatcher dispatcher{tasks};
    DispatcherCommands commands{dispatcher};
    // Waiting means running the queued tasks right here, one at a time, until the answer is in or
    // no task is left. Without this a command's reply would stay in the queue.
    CommandAvatarHost host{commands, [this](const auto& answered) {
                               while (!answered() && tasks.runOne()) {
                               }
                           }};
    test::PageLogCapture log;
    CharacterLoader loader{host, log};
    AvatarRegistry registry{host, loader, log};
};

TEST_F(RegistryOverHostTest, AStillAvatarAndAPosePackMakeTheRoundTrip) {
    const std::string name = registry.newDirectoryName("Robo Cat!", 0);
    EXPECT_EQ(name, "robo-cat");
    const auto id = registry.saveStillAvatar(name, "Robo Cat", {{"idle", "png", "aWRsZQ=="}});
    ASSERT_TRUE(id.ok()) << id.error();
    // The id is the folder name with "user:" in front; the built-in "tobble" has no such prefix.
    EXPECT_EQ(*id, "user:robo-cat");
    EXPECT_TRUE(std::filesystem::exists(scratch / "avatars/robo-cat/idle.png"));

    const auto& listed = registry.list();
    ASSERT_EQ(listed.size(), 3u); // after the two built-in characters
    EXPECT_EQ(listed[2].id, "user:robo-cat");
    EXPECT_EQ(listed[2].name, "Robo Cat");

    // Claims a picture in every cell, so each pose of the pack counts as complete.
    const auto allCells = [](const std::string&, int) { return true; };
    std::vector<AvatarImage> frames;
    for (const auto* pose :
         {"sit", "stretch", "yawn", "laugh", "cry", "angry", "shy", "thinking"}) {
        // Eight poses with four frames each make 32 images, named like the frames in the manifest:
        // "sit-01" to "sit-04".
        for (int n = 1; n <= 4; ++n) {
            frames.push_back({std::string(pose) + "-0" + std::to_string(n), "png", "eA=="});
        }
    }
    ASSERT_TRUE(registry.savePosePack(*id, "everyday", allCells, 64, 64, frames).ok());
    const auto slots = registry.list()[2].slotNames;
    EXPECT_NE(std::find(slots.begin(), slots.end(), "thinking"), slots.end());
    // Its own poses are the still avatar's; the pack's can be installed again (an update).
    EXPECT_EQ(registry.packsThatAddPoses(*id),
              (std::vector<std::string>{"everyday", "focus", "action"}));
    ASSERT_TRUE(registry.savePosePack(*id, "everyday", allCells, 64, 64, frames).ok());
    // Saving the same pack a second time replaces it, so there is still one entry.
    ASSERT_EQ(registry.listInstalledPosePacks().size(), 1u);

    ASSERT_TRUE(registry.deletePosePack(*id, "everyday").ok());
    // Deleting the pack takes its poses away again and leaves the avatar's own 12 slots.
    EXPECT_EQ(registry.list()[2].slotNames.size(), 12u);

    // A folder that lists nothing still holds its name.
    std::filesystem::create_directories(scratch / "avatars/broken");
    EXPECT_EQ(registry.newDirectoryName("Broken", 0), "broken-2");
    // Lower-cased, this is the name of the avatar saved above, so it gets a number.
    EXPECT_EQ(registry.newDirectoryName("Robo-Cat", 0), "robo-cat-2");

    ASSERT_TRUE(registry.deleteUserAvatar(*id).ok());
    // Only the two built-in characters remain.
    EXPECT_EQ(registry.list().size(), 2u);
    // The message quotes "../x" without "user:", so the prefix is removed first and the rest is
    // then refused as a folder name.
    EXPECT_EQ(registry.deleteUserAvatar("user:../x").error(),
              "\"../x\" may only contain letters, numbers, hyphens and underscores");
}

TEST_F(RegistryOverHostTest, APackThatAddsNothingToTheBuiltInAvatarIsRefused) {
    // "tobble" brings all 24 catalogue poses in its own manifest.
    EXPECT_TRUE(registry.packsThatAddPoses("tobble").empty());
    const auto allCells = [](const std::string&, int) { return true; };
    for (const auto& pack : posePacks()) {
        // The refusal comes although all cells are reported as filled: what counts is whether the
        // avatar already has the poses.
        EXPECT_EQ(registry.savePosePack("tobble", pack.id, allCells, 64, 64, {}).error(),
                  "Every pose of \"" + pack.name + "\" is already part of Tiko Tobble");
    }
    // Nothing may be left behind by the refused saves, neither an installed pack nor a log line
    // claiming success.
    EXPECT_TRUE(registry.listInstalledPosePacks().empty());
    EXPECT_FALSE(log.contains("Saved pose pack"));
}

TEST(PackChoice, OnlyPacksWithANewPoseAreOffered) {
    FakeAvatarHost fake;
    // The eight everyday poses are in the avatar's own manifest, even if most are empty objects,
    // so that pack has nothing to add. "bored" points into poses/focus/, which marks it as coming
    // from an installed pack, and it does not count as the avatar's own.
    fake.avatars = {{"cat", "/d/cat", R"({"name":"Cat","animations":{
        "idle":{}, "sit":{"frames":["sit.png"]}, "stretch":{}, "yawn":{}, "laugh":{}, "cry":{},
        "angry":{}, "shy":{}, "thinking":{},
        "bored":{"frames":["poses/focus/bored-01.png"]}}})",
                     "1"}};
    test::PageLogCapture log;
    CharacterLoader loader(fake, log);
    AvatarRegistry registry(fake, loader, log);
    EXPECT_EQ(registry.packsThatAddPoses("user:cat"),
              (std::vector<std::string>{"focus", "action"}));
    // Saving applies the same rule as the list of offers, so a caller that ignores the list is
    // still refused.
    EXPECT_EQ(registry
                  .savePosePack("user:cat", "everyday",
                                [](const std::string&, int) { return true; }, 8, 8, {})
                  .error(),
              "Every pose of \"Everyday & Relaxing\" is already part of Cat");
    // Only complete poses count: a sheet that adds just the one new pose is fine.
    EXPECT_TRUE(registry
                    .savePosePack("user:cat", "focus",
                                  [](const std::string& pose, int) { return pose == "bored"; }, 8,
                                  8, {})
                    .ok());
    // Just the focus pack reached the host; the refused everyday pack was stopped before anything
    // was sent.
    EXPECT_TRUE(fake.savedManifests.size() == 1u);
    // An avatar the registry cannot read is offered every pack; the host decides.
    EXPECT_EQ(registry.packsThatAddPoses("user:gone").size(), 3u);
}

} // namespace
} // namespace tiko::ui
