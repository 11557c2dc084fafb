/*
 * Exercises the host commands through the dispatcher as a caller would: by name, with JSON
 * arguments, and with a callback that receives a value or an error. Most tests register the whole
 * command table with an empty environment, or with one holding a few test doubles, and then send
 * calls through the fixture's helper. Replies are queued on a manual task runner and arrive when
 * it is drained. Other tests read unsigned arguments directly or add their own async commands to
 * check threads and exceptions.
 */
#include "host/app_identity.h"
#include "host/commands/all_commands.h"
#include "host/commands/command_dispatcher.h"
#include "support/manual_task_runner.h"
#include "support/recording_logger.h"
#include "support/recording_process_control.h"

#include <gtest/gtest.h>
#include <thread>

using namespace tiko;
using host::CommandResult;
using host::Json;

namespace {

struct Answer {
    bool done = false;
    bool ok = false;
    std::string text; // the result as compact JSON, or the error
};

class CommandSurfaceTest : public ::testing::Test {
protected:
    CommandSurfaceTest()
        : dispatcher(tasks) {}

    // Sends one command and waits for its reply. The callback writes into a local by reference, so
    // the reply has to arrive during the drain, before this returns. That holds for async commands
    // too, although their work runs on another thread.
    Answer call(const std::string& name, const Json& args) {
        Answer a;
        dispatcher.invoke(name, args, [&a](CommandResult r) {
            a.done = true;
            a.ok = r.ok();
            a.text = r.ok() ? r.value().dump() : r.error();
        });
        EXPECT_FALSE(a.done) << "replies must not arrive inside invoke()";
        tasks.drain();
        EXPECT_TRUE(a.done);
        return a;
    }

    // Declared before the dispatcher, which is constructed with it.
    test::ManualTaskRunner tasks;
    host::CommandDispatcher dispatcher;
};

TEST_F(CommandSurfaceTest, AppInfoKeepsItsKeyOrder) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    const auto a = call("app_info", Json::object());
    ASSERT_TRUE(a.ok);
    const std::string version = identity::kAppVersion;
    // Compares the text rather than parsed JSON, because only the text shows the order of keys.
    // Sorted by name, "platform" would come before "version".
    EXPECT_EQ(a.text,
              R"({"version":")" + version + R"(","platform":")" + identity::kPlatform + "\"}");
#ifdef __linux__
    // The check above follows the constant whatever it holds; this one pins the word itself on
    // Linux.
    EXPECT_EQ(a.text, R"({"version":")" + version + R"(","platform":"linux"})");
#endif
}

TEST_F(CommandSurfaceTest, EveryCommandOfTheTableIsRegistered) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    const std::vector<std::string> expected = {
        "app_info", "open_settings", "open_project_page", "check_for_update", "get_ai_key_status",
        "save_ai_api_key", "clear_ai_key", "test_ai_connection", "generate_activity_comment",
        "get_ai_daily_usage", "get_active_window", "get_activity_apps", "list_user_avatars",
        "save_user_avatar", "delete_user_avatar", "list_avatar_poses", "save_avatar_poses",
        "delete_avatar_poses",
        // Every folder under "avatars", so that a new avatar's name never takes a hidden one's.
        "list_user_avatar_folders",
        // The launch-at-login facility the settings page switches.
        "launch_at_login_is_enabled", "launch_at_login_enable", "launch_at_login_disable",
        // An alarm while the companion is hidden.
        "show_notification",
        // Whether a game, a video or slides fill a display, so that the companion steps aside.
        "get_fullscreen_display",
        // The settings window's way out on a desktop without a tray.
        "quit_app"};
    for (const auto& name : expected) {
        EXPECT_TRUE(dispatcher.has(name)) << name;
    }
    // Together with the loop above, an equal count means no command is registered beyond those
    // listed. A new command therefore has to be added to the list too.
    EXPECT_EQ(dispatcher.names().size(), expected.size());
    // The key commands too: the system keyring behind them may take its time.
    for (const auto* name : {"check_for_update", "test_ai_connection", "generate_activity_comment",
                             "get_ai_key_status", "save_ai_api_key", "clear_ai_key"}) {
        EXPECT_TRUE(dispatcher.isAsync(name)) << name;
    }
}

// A registration that refuses to be switched off, as a locked-down system might.
struct StubbornLaunchAtLogin final : platform::LaunchAtLogin {
    // Set by enable() and left alone by disable(), so the facility goes on reporting true after a
    // refused switch-off.
    bool enabled = false;
    Status enable() override {
        enabled = true;
        return {};
    }
    Status disable() override { return Status::failure("registry access denied"); }
    Result<bool> isEnabled() override { return enabled; }
};

TEST_F(CommandSurfaceTest, LaunchAtLoginCommandsReachTheFacilityAndPassItsErrorsOn) {
    StubbornLaunchAtLogin facility;
    host::CommandEnvironment environment;
    // The environment holds a plain pointer, so the facility must outlive the calls made below.
    environment.host.launchAtLogin = &facility;
    host::registerAllCommands(dispatcher, environment);
    EXPECT_EQ(call("launch_at_login_is_enabled", Json::object()).text, "false");
    EXPECT_TRUE(call("launch_at_login_enable", Json::object()).ok);
    EXPECT_EQ(call("launch_at_login_is_enabled", Json::object()).text, "true");
    const Answer refused = call("launch_at_login_disable", Json::object());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, "registry access denied");
}

TEST_F(CommandSurfaceTest, LaunchAtLoginWithoutTheRunningProgramSaysSo) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    // Registration succeeds without the facility; its absence shows as an error when the command
    // is called.
    const Answer a = call("launch_at_login_enable", Json::object());
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "launch_at_login_enable needs the running program");
}

TEST_F(CommandSurfaceTest, ArgumentErrorsNameTheKeyTheCommandAndTheReason) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    struct Case {
        const char* command;
        Json args;
        const char* error;
    };
    // Each row breaks one argument and expects the full error text. A bad element inside a list is
    // reported under the list's key, as with `userBlocklist`. For a u32, -1 is an invalid value
    // because it is whole but out of range, while 1.5 is an invalid type.
    const std::vector<Case> cases = {
        {"delete_user_avatar", Json::object(),
         "invalid args `id` for command `delete_user_avatar`: command delete_user_avatar "
         "missing required key id"},
        {"delete_user_avatar", Json{{"id", 5}},
         "invalid args `id` for command `delete_user_avatar`: invalid type: integer `5`, "
         "expected a string"},
        {"open_project_page", Json{{"update", "yes"}},
         "invalid args `update` for command `open_project_page`: invalid type: string \"yes\", "
         "expected a boolean"},
        {"get_active_window", Json{{"shareTitles", true}, {"userBlocklist", Json::array({1})}},
         "invalid args `userBlocklist` for command `get_active_window`: invalid type: integer "
         "`1`, expected a string"},
        {"test_ai_connection",
         Json{{"provider", "groq"}, {"model", ""}, {"baseUrl", ""}, {"maxTokens", -1}},
         "invalid args `maxTokens` for command `test_ai_connection`: invalid value: integer "
         "`-1`, expected u32"},
        {"test_ai_connection",
         Json{{"provider", "groq"}, {"model", ""}, {"baseUrl", ""}, {"maxTokens", 1.5}},
         "invalid args `maxTokens` for command `test_ai_connection`: invalid type: floating "
         "point `1.5`, expected u32"},
        {"generate_activity_comment", Json{{"request", Json::array()}},
         "invalid args `request` for command `generate_activity_comment`: invalid type: "
         "sequence, expected struct ActivityCommentRequest"},
        {"save_ai_api_key", Json{{"provider", "groq"}, {"apiKey", nullptr}},
         "invalid args `apiKey` for command `save_ai_api_key`: invalid type: null, expected a "
         "string"},
        {"show_notification", Json{{"message", "Tea time"}},
         "invalid args `title` for command `show_notification`: command show_notification "
         "missing required key title"},
        {"show_notification", Json{{"title", "Tea"}, {"message", Json::array({"Tea time"})}},
         "invalid args `message` for command `show_notification`: invalid type: sequence, "
         "expected a string"},
    };
    for (const auto& c : cases) {
        const auto a = call(c.command, c.args);
        EXPECT_FALSE(a.ok) << c.command;
        EXPECT_EQ(a.text, c.error);
    }
}

// Counts arrive however the caller's JSON stored them: the settings page keeps its numbers as
// doubles and writes whole ones as signed integers, a script may send 1500.0.
TEST(CommandArgsU32, WholeNumbersInRangeAreTakenHoweverTheyAreStored) {
    // The largest u32. The rows try this value itself, stored as an integer and as a double, and
    // 4294967296, one more, which must be refused whether it is stored signed or unsigned.
    constexpr std::uint32_t kMax = 4294967295u;
    const struct {
        Json value;
        // Empty when the value must be refused; then reason holds the end of the error text.
        std::optional<std::uint32_t> taken;
        std::string reason; // when refused
    } cases[] = {
        {Json(1500), 1500, ""},
        {Json(1500u), 1500, ""},
        {Json(std::int64_t{0}), 0, ""},
        {Json(1500.0), 1500, ""},
        {Json::parse("1.024e3"), 1024, ""},
        {Json(std::int64_t{kMax}), kMax, ""},
        {Json(4294967295.0), kMax, ""},
        {Json(-1), std::nullopt, "invalid value: integer `-1`, expected u32"},
        {Json(std::int64_t{4294967296}), std::nullopt,
         "invalid value: integer `4294967296`, expected u32"},
        {Json(std::uint64_t{4294967296}), std::nullopt,
         "invalid value: integer `4294967296`, expected u32"},
        {Json(-1.0), std::nullopt, "invalid value: floating point `-1.0`, expected u32"},
        {Json(5e9), std::nullopt, "invalid value: floating point `5000000000.0`, expected u32"},
        {Json(1.5), std::nullopt, "invalid type: floating point `1.5`, expected u32"},
        {Json("1500"), std::nullopt, "invalid type: string \"1500\", expected u32"},
        {Json(true), std::nullopt, "invalid type: boolean `true`, expected u32"},
    };
    // Both mistakes are caught: a value wrongly taken differs from the empty optional, and one
    // wrongly refused lands in the catch block, where taken must be empty.
    for (const auto& c : cases) {
        const Json args = {{"maxTokens", c.value}};
        try {
            // Reads the argument without a dispatcher, so a refusal arrives here as an
            // ArgumentError instead of as a reply's error text.
            const auto taken =
                host::CommandArgs("test_ai_connection", args).optionalU32("maxTokens");
            EXPECT_EQ(taken, c.taken) << c.value.dump();
        } catch (const host::ArgumentError& e) {
            EXPECT_FALSE(c.taken) << c.value.dump() << ": " << e.what();
            EXPECT_EQ(std::string(e.what()),
                      "invalid args `maxTokens` for command `test_ai_connection`: " + c.reason);
        }
    }
}

TEST_F(CommandSurfaceTest, OptionalArgumentsMayBeAbsentOrNull) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    for (const Json& args :
         {Json{{"avatarId", "a"}}, Json{{"avatarId", "a"}, {"packId", nullptr}}}) {
        const auto a = call("delete_avatar_poses", args);
        // With no data folder given, the command may still fail for other reasons, so the test
        // rules out just an argument error, for a missing `packId` and for a null one.
        EXPECT_EQ(a.text.find("invalid args"), std::string::npos) << a.text;
    }
}

TEST_F(CommandSurfaceTest, UnknownCommandsAreNamed) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    const auto a = call("nope", Json::object());
    EXPECT_FALSE(a.ok);
    // An unknown name is answered through the callback like any other failure, so it too arrives
    // on the drain and not inside invoke().
    EXPECT_EQ(a.text, "Command nope not found");
}

TEST_F(CommandSurfaceTest, AvatarCommandsWithoutADataFolderSaySo) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    const auto a = call("list_user_avatars", Json::object());
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "No app data directory: no data folder was given");
    // Pose-pack listings never fail: without a folder there is nothing to list.
    EXPECT_EQ(call("list_avatar_poses", Json::object()).text, "[]");
}

TEST_F(CommandSurfaceTest, OpenSettingsWithoutTheRunningProgramSaysSo) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    EXPECT_EQ(call("open_settings", Json::object()).text,
              "open_settings needs the running program");

    // Registering again on the same dispatcher replaces the earlier handlers, so the next call
    // meets this environment and its failing openSettings.
    host::CommandEnvironment environment;
    environment.host.openSettings = [] {
        return Result<host::HostWindow*>::failure("window creation failed");
    };
    host::registerAllCommands(dispatcher, environment);
    const auto failed = call("open_settings", Json::object());
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.text, "window creation failed");
}

TEST_F(CommandSurfaceTest, QuitAppEndsTheProgramAsTheTraysQuitDoes) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    EXPECT_EQ(call("quit_app", Json::object()).text, "quit_app needs the running program");

    test::RecordingProcessControl process;
    test::RecordingLogger logger;
    host::CommandEnvironment environment;
    environment.host.process = &process;
    environment.host.logger = &logger;
    host::registerAllCommands(dispatcher, environment);
    const Answer quit = call("quit_app", Json::object());
    EXPECT_TRUE(quit.ok);
    // A command with nothing to return answers with JSON null, which is how success looks in the
    // reply text.
    EXPECT_EQ(quit.text, "null");
    EXPECT_EQ(process.calls, std::vector<std::string>{"quit 0"});
    // The message matches the one logged by the tray's quit, but the target is "tiko_mer_lib"
    // without the tray suffix.
    EXPECT_EQ(logger.records,
              (std::vector<test::RecordingLogger::Record>{
                  {log::Level::Info, "tiko_mer_lib", "[APP] Quitting at the user's request"}}));
}

TEST_F(CommandSurfaceTest, ShowNotificationHandsTitleAndMessageOverAndPassesItsErrorOn) {
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    // The message holds bytes outside ASCII, so the comparison at the end also shows that they
    // pass through unchanged.
    const Json args{{"title", "Tea"}, {"message", "Tea \xE2\x80\x94 it's time."}};
    EXPECT_EQ(call("show_notification", args).text, "show_notification needs the running program");

    std::vector<std::pair<std::string, std::string>> shown;
    Status outcome;
    host::CommandEnvironment environment;
    // Captures by reference, so changing outcome later changes the answer of the command already
    // registered, with no need to register again.
    environment.host.showNotification = [&](const std::string& title, const std::string& message) {
        shown.emplace_back(title, message);
        return outcome;
    };
    host::registerAllCommands(dispatcher, environment);
    EXPECT_EQ(call("show_notification", args).text, "null");
    outcome = Status::failure("No notification area is available");
    EXPECT_EQ(call("show_notification", args).text, "No notification area is available");
    EXPECT_FALSE(call("show_notification", Json{{"title", 1}, {"message", "m"}}).ok);
    // Two entries are expected: the successful call and the one that was refused after being
    // handed over. The first call came before the callback was set, and the last fails on its
    // numeric title.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>(
                         2, {"Tea", "Tea \xE2\x80\x94 it's time."})))
        << "a call with bad arguments does not reach the notification area";
}

TEST_F(CommandSurfaceTest, AsyncWorkRunsOffTheMainThreadAndRepliesOnIt) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workThread;
    std::thread::id replyThread;
    // An async command has two stages. The outer function reads the arguments and returns the
    // work, which then runs on another thread. The text is captured by value, so the work does not
    // depend on the arguments still being there.
    dispatcher.addAsync("slow", [&](const host::CommandArgs& args) -> host::AsyncWork {
        // Throws when the key is missing, before any work has been returned that could be started.
        const auto text = args.string("text");
        return [&workThread, text] {
            workThread = std::this_thread::get_id();
            return CommandResult(Json(text + "!"));
        };
    });
    Answer a;
    // Calls invoke() directly instead of using the helper, because the callback has to note which
    // thread it runs on.
    dispatcher.invoke("slow", Json{{"text", "hi"}}, [&](CommandResult r) {
        replyThread = std::this_thread::get_id();
        a.done = true;
        a.text = r.value().dump();
    });
    tasks.drain();
    // Stops here if no reply came, since the text and the reply's thread would not have been set.
    ASSERT_TRUE(a.done);
    EXPECT_EQ(a.text, "\"hi!\"");
    EXPECT_NE(workThread, mainThread);
    EXPECT_EQ(replyThread, mainThread);

    // Argument errors of an async command come back without any work being started.
    const auto bad = call("slow", Json::object());
    EXPECT_EQ(bad.text, "invalid args `text` for command `slow`: command slow missing required "
                        "key text");
}

TEST_F(CommandSurfaceTest, AnExceptionInsideWorkBecomesItsError) {
    dispatcher.addAsync("throws", [](const host::CommandArgs&) -> host::AsyncWork {
        // Throws from the work itself, after the arguments were accepted, so the exception starts
        // on the worker's side and still has to come back as a reply carrying its what() text.
        return []() -> CommandResult { throw std::runtime_error("disk on fire"); };
    });
    EXPECT_EQ(call("throws", Json::object()).text, "disk on fire");
}

} // namespace
