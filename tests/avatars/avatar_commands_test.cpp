// The seven avatar commands as the pages call them: arguments as JSON, one record or one error
// text back.

#include "host/avatars/avatar_commands.h"
#include "support/avatar_fixtures.h"
#include "support/manual_task_runner.h"
#include "support/recording_logger.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace tiko::avatars {
namespace {

using Json = host::Json;

// Runs the commands through a real dispatcher on a scratch folder, with a recording logger and a
// task runner that the test drives by hand. Each test gets its own folder, so none sees avatars
// saved by another.
class AvatarCommandsTest : public ::testing::Test {
protected:
    AvatarCommandsTest() { registerAvatarCommands(dispatcher, {scratch.path(), &log}); }

    // The result as compact JSON, or the error text.
    std::string call(const std::string& name, const Json& args) {
        // Stays empty until the callback runs. It is captured by reference, so the tasks must be
        // drained before this function returns. A command that never replies shows up as "no
        // answer" instead of a crash.
        std::optional<std::string> answer;
        dispatcher.invoke(name, args, [&answer](host::CommandResult r) {
            answer = r.ok() ? r.value().dump() : "error: " + r.error();
        });
        tasks.drain();
        return answer.value_or("no answer");
    }

    // Returns the path as a quoted JSON string, with backslashes escaped as on Windows, ready to
    // be put into the expected reply text.
    std::string at(const std::string& relative) const {
        return Json((scratch.path() / relative).string()).dump();
    }

    test::ScratchDir scratch;
    test::RecordingLogger log;
    test::ManualTaskRunner tasks;
    // Built from tasks, so it has to be declared after it: members are initialised in the order of
    // declaration.
    host::CommandDispatcher dispatcher{tasks};
};

TEST_F(AvatarCommandsTest, ArgumentsOfTheWrongShapeAreRefusedBeforeAnythingRuns) {
    struct Row {
        const char* command;
        Json args;
        std::string error;
    };
    // A JSON string that holds "{}", not an object: the commands take the manifest as text.
    const Json manifest = "{}";
    // Json::array is written out for the image with two strings because nlohmann would read a
    // plain braced pair of strings as a key and its value. The rows cover a missing argument, a
    // wrong type for a whole argument, for a list element and for a field within it, a missing
    // field and a list that is too short.
    const std::vector<Row> rows = {
        {"save_user_avatar",
         {{"manifest", manifest}, {"images", Json::array()}},
         "invalid args `id` for command `save_user_avatar`: command save_user_avatar missing "
         "required key id"},
        {"save_user_avatar",
         {{"id", "a"}, {"manifest", manifest}, {"images", "x"}},
         "invalid args `images` for command `save_user_avatar`: invalid type: string \"x\", "
         "expected a sequence"},
        {"save_user_avatar",
         {{"id", "a"}, {"manifest", manifest}, {"images", {5}}},
         "invalid args `images` for command `save_user_avatar`: invalid type: integer `5`, "
         "expected struct AvatarImage"},
        {"save_user_avatar",
         {{"id", "a"},
          {"manifest", manifest},
          {"images", {{{"slot", "idle"}, {"extension", "png"}}}}},
         "invalid args `images` for command `save_user_avatar`: missing field `data`"},
        {"save_user_avatar",
         {{"id", "a"},
          {"manifest", manifest},
          {"images", {{{"slot", 1}, {"extension", "png"}, {"data", ""}}}}},
         "invalid args `images` for command `save_user_avatar`: invalid type: integer `1`, "
         "expected a string"},
        {"save_avatar_poses",
         {{"avatarId", "tobble"},
          {"packId", "p"},
          {"manifestPatch", "{}"},
          {"images", Json::array({Json::array({"idle", "png"})})}},
         "invalid args `images` for command `save_avatar_poses`: invalid length 2, expected "
         "struct AvatarImage with 3 elements"},
        {"delete_avatar_poses",
         {{"avatarId", "tobble"}, {"packId", 5}},
         "invalid args `packId` for command `delete_avatar_poses`: invalid type: integer `5`, "
         "expected a string"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(call(row.command, row.args), "error: " + row.error);
    }
    // Even the base folder is absent, so no refused call got as far as preparing the storage.
    EXPECT_FALSE(std::filesystem::exists(scratch / "avatars"));
}

// Compares replies as text, because a comparison of parsed JSON objects could overlook a changed
// key order. It follows one avatar from saving through a pose pack to deletion.
TEST_F(AvatarCommandsTest, RecordsKeepTheirKeyOrder) {
    const std::string idle = test::base64("idle bytes");
    // This image comes as a list of three with an upper-case extension and a data URL prefix. The
    // pose pack below sends an object with bare base64, so both accepted forms are covered.
    const std::string saved =
        call("save_user_avatar",
             {{"id", "robo"},
              {"manifest", R"({"animations":{"idle":{"frames":["idle.png"]}}})"},
              {"images", {Json::array({"idle", "PNG", "data:image/png;base64," + idle})}}});
    // The time differs from run to run, so it is taken from the reply and put back into the
    // expected text. That checks its place and form, not its value.
    const auto modified = Json::parse(saved).at("modified").get<std::int64_t>();
    EXPECT_EQ(saved, R"({"id":"robo","directory":)" + at("avatars/robo") +
                         R"(,"manifest":"{\"animations\":{\"idle\":{\"frames\":[\"idle.png\"]}}}",)"
                         R"("modified":)" +
                         std::to_string(modified) + "}");
    // The list must repeat the record exactly as the save returned it, including the time.
    EXPECT_EQ(call("list_user_avatars", Json::object()), "[" + saved + "]");
    EXPECT_EQ(call("list_user_avatar_folders", Json::object()), R"(["robo"])");

    const std::string patch = R"({"animations":{"sit":{"frames":["poses/p/sit-01.png"]}}})";
    const std::string pack =
        call("save_avatar_poses",
             {{"avatarId", "user:robo"},
              {"packId", "p"},
              {"manifestPatch", patch},
              {"images", {{{"slot", "sit-01"}, {"extension", "png"}, {"data", idle}}}}});
    const auto packModified = Json::parse(pack).at("modified").get<std::int64_t>();
    // The record carries the patch as a string inside JSON, so dump adds the outer quotes and
    // escapes the inner ones.
    EXPECT_EQ(pack, R"({"avatarKey":"user:robo","packId":"p","directory":)" +
                        at("avatars/robo/poses/p") + ",\"manifest\":" + Json(patch).dump() +
                        ",\"modified\":" + std::to_string(packModified) + "}");
    EXPECT_EQ(call("list_avatar_poses", Json::object()), "[" + pack + "]");

    // A null pack id stands for all packs of the avatar, as the log line checked at the end
    // confirms.
    EXPECT_EQ(call("delete_avatar_poses", {{"avatarId", "user:robo"}, {"packId", nullptr}}),
              "null");
    EXPECT_EQ(call("list_avatar_poses", Json::object()), "[]");
    EXPECT_EQ(call("delete_user_avatar", {{"id", "robo"}}), "null");
    EXPECT_EQ(call("list_user_avatars", Json::object()), "[]");
    // Each of the four changing calls logs one line, in call order, and the list calls log
    // nothing.
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"[AVATAR] Saved user avatar \"robo\"",
                                        "[AVATAR] Saved pose pack \"p\" for user avatar \"robo\"",
                                        "[AVATAR] Deleted all pose packs for user avatar \"robo\"",
                                        "[AVATAR] Deleted user avatar \"robo\""}));
}

TEST_F(AvatarCommandsTest, NamesThatReachOutsideOrThatWindowsRefusesNeverTouchTheDisk) {
    const std::string onlyLetters = " may only contain letters, numbers, hyphens and underscores";
    const std::string device = " is a device name Windows reserves; choose another name";
    struct Row {
        std::string id;
        std::string error;
    };
    // An absolute path, but inside the scratch folder, so a file written there would show in the
    // final tree.
    const std::string outside = (scratch.path() / "outside").string();
    // The character rule comes before the device rule: "nul.txt" is refused for its dot, while
    // "CON" and "lpt3" pass the first rule and fail the second. The error is expected to quote the
    // name as it was given.
    for (const Row& row : std::vector<Row>{
             {"../x", "\"../x\"" + onlyLetters},
             {"a/b", "\"a/b\"" + onlyLetters},
             {"..", "\"..\"" + onlyLetters},
             {outside, "\"" + outside + "\"" + onlyLetters},
             {"C:\\x", "\"C:\\x\"" + onlyLetters},
             {"nul.txt", "\"nul.txt\"" + onlyLetters},
             {"x.", "\"x.\"" + onlyLetters},
             {"CON", "\"CON\"" + device},
             {"lpt3", "\"lpt3\"" + device},
         }) {
        // Sends each name through every command that takes an avatar id, and through the pose save
        // a second time with the "user:" prefix. The prefix must not get round the check, and the
        // error names only the part after it.
        for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
                 {"save_user_avatar",
                  {{"id", row.id}, {"manifest", "{}"}, {"images", Json::array()}}},
                 {"delete_user_avatar", {{"id", row.id}}},
                 {"save_avatar_poses",
                  {{"avatarId", row.id},
                   {"packId", "p"},
                   {"manifestPatch", "{}"},
                   {"images", Json::array()}}},
                 {"save_avatar_poses",
                  {{"avatarId", "user:" + row.id},
                   {"packId", "p"},
                   {"manifestPatch", "{}"},
                   {"images", Json::array()}}},
                 {"delete_avatar_poses", {{"avatarId", row.id}}},
             }) {
            EXPECT_EQ(call(command, args), "error: " + row.error) << command << " " << row.id;
        }
    }
    // Slots are names too.
    EXPECT_EQ(
        call("save_user_avatar", {{"id", "robo"},
                                  {"manifest", "{}"},
                                  {"images", {Json::array({"../../escape", "png", "eA=="})}}}),
        "error: \"../../escape\"" + onlyLetters);
    // The built-in avatar and the pack id are fine here, so the refusal can only come from the
    // slot, which is also subject to the device rule.
    EXPECT_EQ(call("save_avatar_poses", {{"avatarId", "tobble"},
                                         {"packId", "p"},
                                         {"manifestPatch", "{}"},
                                         {"images", {Json::array({"aux", "png", "eA=="})}}}),
              "error: \"aux\"" + device);
    // A space at either end is trimmed away, as any other white space.
    EXPECT_EQ(Json::parse(call("save_user_avatar",
                               {{"id", " x"}, {"manifest", "{}"}, {"images", Json::array()}}))
                  .at("id"),
              "x");
    // The whole tree holds just the one avatar saved with the trimmed name. That covers all
    // refused calls at once: 9 names through 5 calls each and the two bad slots left no file, and
    // the "robo" save with its valid id wrote no manifest before its slot was refused.
    EXPECT_EQ(test::treeOf(scratch.path()),
              (std::map<std::string, std::string>{{"avatars/x/character.json", "{}"}}));
}

} // namespace
} // namespace tiko::avatars
