/*
 * Checks both directions of the exchange between `CommandActivityHost` and the host commands.
 * `ScriptedHost` takes the host's place: it records the arguments sent and hands back a prepared
 * answer at once. What was sent is then read by the host's own argument readers, and the prepared
 * window answers come from the host's own privacy filter, so a field renamed on one side makes a
 * test fail. Replies have to be set before a call is made.
 */
#include "host/activity/privacy/privacy_filter.h"
#include "host/ai/commands/ai_commands.h"
#include "host/commands/command_args.h"
#include "ui/companion/activity/command_activity_host.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

using Json = HostCommands::Json;

// Answers every command with the reply set for it and keeps what it was asked.
class ScriptedHost final : public HostCommands {
public:
    // Replies before it returns, which `ask()` and the error table rely on. The call is recorded
    // first, so it is kept even when no reply was set for the name and the failure "no reply" goes
    // back.
    void invoke(const std::string& name, const Json& arguments, Reply reply) override {
        names.push_back(name);
        args.push_back(arguments);
        reply(replies.count(name) ? replies.at(name) : Result<Json>::failure("no reply"));
    }
    std::vector<std::string> names;
    std::vector<Json> args;
    std::map<std::string, Result<Json>> replies;
};

// Turns a call with a callback into a return value. `got` is captured by reference, so the answer
// has to arrive before `call` returns; a later one would write to a variable that is gone. Callers
// name `T` because it cannot be deduced from a generic lambda.
template <typename T>
Result<T> ask(const std::function<void(ActivityHostCalls::Answer<T>)>& call) {
    std::optional<Result<T>> got;
    call([&](Result<T> answer) { got = std::move(answer); });
    EXPECT_TRUE(got.has_value());
    return got ? std::move(*got) : Result<T>::failure("no answer");
}

TEST(ActivityWire, CommentRequestReadsBackThroughTheHostsReader) {
    ScriptedHost commands;
    // The reply has no "model", so the result's model has to come back empty and not as an error.
    commands.replies.emplace("generate_activity_comment",
                             Json{{"mood", "extraordinary"}, {"message", "Wow"}, {"pose", "jump"}});
    CommandActivityHost host(commands);
    CommentRequest request;
    request.provider = "openrouter";
    request.model = "some/model";
    request.baseUrl = "http://localhost:1";
    // The three numbers differ, 1500, 25 and 5, so two fields swapped on the way would show.
    request.maxTokens = 1500;
    request.maxCallsPerDay = 25;
    request.streakMinutes = 5;
    request.persona = "caring";
    request.localDate = "2024-06-10";
    request.enforceDailyLimit = false;
    request.avatarName = "Tobble";
    request.category = ActivityCategory::Coding;
    request.appName = "VS Code";
    request.timeOfDay = DayPart::LateNight;
    request.recentMessages = {"one", "two"};
    request.availablePoses = {"idle", "jump"};
    request.lifecycleEvent = RuleTrigger::LongFocus;

    const auto result =
        ask<CommentResult>([&](auto answer) { host.generateComment(request, std::move(answer)); });
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->mood, CommentMood::Extraordinary);
    EXPECT_EQ(result->pose, "jump");
    EXPECT_EQ(result->model, std::nullopt);

    ASSERT_EQ(commands.names, std::vector<std::string>{"generate_activity_comment"});
    const Json& sent = commands.args[0];
    EXPECT_EQ(sent["request"]["lifecycleEvent"], "long-focus");
    // The unset title travels as an explicit null. `sent` is const, where `[]` requires the key to
    // exist, so leaving the key out would not be the same.
    EXPECT_TRUE(sent["request"]["sanitizedTitle"].is_null());
    // The host's reader gets the very JSON that was sent; enums cross as words, such as LongFocus
    // as "long-focus" and LateNight as "late-night".
    const ai::ActivityCommentRequest read =
        ai::readActivityCommentRequest(host::CommandArgs("generate_activity_comment", sent));
    EXPECT_EQ(read.provider, ai::AiProviderId::OpenRouter);
    EXPECT_EQ(read.model, "some/model");
    EXPECT_EQ(read.baseUrl, "http://localhost:1");
    EXPECT_EQ(read.maxTokens, 1500u);
    EXPECT_EQ(read.maxCallsPerDay, 25u);
    EXPECT_EQ(read.localDate, "2024-06-10");
    EXPECT_EQ(read.enforceDailyLimit, false);
    EXPECT_EQ(read.avatarName, "Tobble");
    EXPECT_EQ(read.persona, ai::AiPersona::Caring);
    EXPECT_EQ(read.category, "coding");
    EXPECT_EQ(read.appName, "VS Code");
    EXPECT_EQ(read.sanitizedTitle, std::nullopt);
    EXPECT_EQ(read.streakMinutes, 5u);
    EXPECT_EQ(read.timeOfDay, "late-night");
    EXPECT_EQ(read.recentMessages, request.recentMessages);
    EXPECT_EQ(read.availablePoses, request.availablePoses);
}

TEST(ActivityWire, ActiveWindowAsTheHostFiltersIt) {
    const auto editor =
        activity::makeForegroundWindow("C:\\Program Files\\VS Code\\Code.exe", "main.cpp");
    // The answers are built by the host's filter: the word "code" in the blocklist turns the
    // editor into Blocked, and no window at all becomes Unavailable. A title is expected in the
    // first row alone.
    const struct {
        const char* name;
        Json answer;
        WindowStatus status;
        std::optional<std::string> title;
    } rows[] = {
        {"shown with its title", activity::applyPrivacyFilter(editor, true, {}).toJson(),
         WindowStatus::Ok, "main.cpp"},
        {"titles not shared", activity::applyPrivacyFilter(editor, false, {}).toJson(),
         WindowStatus::Ok, std::nullopt},
        {"excluded", activity::applyPrivacyFilter(editor, true, {"code"}).toJson(),
         WindowStatus::Blocked, std::nullopt},
        {"nothing in front", activity::applyPrivacyFilter(std::nullopt, true, {}).toJson(),
         WindowStatus::Unavailable, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedHost commands;
        commands.replies.emplace("get_active_window", row.answer);
        CommandActivityHost host(commands);
        const auto window = ask<ActiveWindow>([&](auto answer) {
            // These arguments have no effect on the prepared answer; they are read back below to
            // check the names and values they are sent under.
            host.getActiveWindow(true, {"app:x", "bank"}, std::move(answer));
        });
        ASSERT_TRUE(window) << window.error();
        EXPECT_EQ(window->status, row.status);
        EXPECT_EQ(window->title, row.title);
        if (row.status == WindowStatus::Ok) {
            EXPECT_EQ(window->appId, "c:\\program files\\vs code\\code.exe");
            EXPECT_EQ(window->appName, "VS Code");
            EXPECT_EQ(window->processName, "Code.exe");
        }
        const host::CommandArgs args("get_active_window", commands.args.at(0));
        EXPECT_TRUE(args.boolean("shareTitles"));
        EXPECT_EQ(args.stringList("userBlocklist"), (std::vector<std::string>{"app:x", "bank"}));
    }
}

TEST(ActivityWire, MalformedAnswersAndHostErrorsArriveAsErrors) {
    // A failure from the host passes through unchanged, while an answer of the wrong shape becomes
    // an error naming the command and the problem. An `appName` of 3 is refused and not converted
    // to text, and so is a count of -1.
    const struct {
        const char* command;
        Result<Json> reply;
        const char* error;
    } rows[] = {
        {"get_active_window", Json::array(),
         "Malformed answer to get_active_window: not an object"},
        {"get_active_window", Json{{"status", "hidden"}},
         "Malformed answer to get_active_window: unknown status \"hidden\""},
        {"get_active_window", Json{{"status", "ok"}, {"appId", "x"}, {"appName", 3}},
         "Malformed answer to get_active_window: no text `appName`"},
        {"get_active_window", Result<Json>::failure("invalid args"), "invalid args"},
        {"generate_activity_comment", Json{{"mood", "angry"}, {"message", "Hm"}},
         "Malformed answer to generate_activity_comment: unknown mood \"angry\""},
        {"generate_activity_comment", Json{{"mood", "sad"}},
         "Malformed answer to generate_activity_comment: no text `message`"},
        {"generate_activity_comment", Json{{"mood", "sad"}, {"message", "x"}, {"pose", 1}},
         "Malformed answer to generate_activity_comment: `pose` is not a text"},
        {"generate_activity_comment", Result<Json>::failure("daily_limit: Daily AI call limit"),
         "daily_limit: Daily AI call limit"},
        {"get_ai_daily_usage", Json{{"date", "2024-06-10"}, {"count", -1}},
         "Malformed answer to get_ai_daily_usage: no count `count`"},
        {"get_ai_daily_usage", Json{{"count", 2}},
         "Malformed answer to get_ai_daily_usage: no text `date`"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        ScriptedHost commands;
        commands.replies.emplace(row.command, row.reply);
        CommandActivityHost host(commands);
        // Stays empty if the call succeeds, so a malformed answer that is accepted fails the
        // comparison below.
        std::string error;
        // Generic because the three calls answer with different result types.
        const auto keep = [&error](const auto& answer) {
            if (!answer) {
                error = answer.error();
            }
        };
        const std::string command = row.command;
        if (command == "get_active_window") {
            host.getActiveWindow(false, {}, keep);
        } else if (command == "generate_activity_comment") {
            host.generateComment(CommentRequest{}, keep);
        } else {
            host.getDailyUsage("2024-06-10", keep);
        }
        EXPECT_EQ(error, row.error);
    }

    ScriptedHost commands;
    commands.replies.emplace("get_ai_daily_usage", Json{{"date", "2024-06-10"}, {"count", 7}});
    CommandActivityHost host(commands);
    const auto usage =
        ask<DailyUsage>([&](auto answer) { host.getDailyUsage("2024-06-10", std::move(answer)); });
    ASSERT_TRUE(usage) << usage.error();
    EXPECT_EQ(usage->count, 7);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(commands.args.at(0), (Json{{"localDate", "2024-06-10"}}));
}

} // namespace
} // namespace tiko::ui
