// The command tool run as a separate process, the way a user or a script runs it, against
// loopback servers that record what they receive.

#include "host/ai/prompt/comment_prompts.h"
#include "invoke_process.h"
#include "loopback_server.h"
#include "support/program_versions.h"

#include <QDate>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace tiko::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Requests and expected results both take the date from here, in the form the usage file stores,
// so the counts checked belong to the same local day.
std::string today() {
    return QDate::currentDate().toString("yyyy-MM-dd").toStdString();
}

// A chat-completions answer whose message content is the model's own JSON reply.
std::string chatAnswer(const std::string& model, const std::string& reply) {
    // The reply is stored as a string, so dump() escapes its quotes: the host has to parse the
    // outer document first and then the text of the message content.
    Json doc;
    doc["id"] = "chatcmpl-1";
    doc["object"] = "chat.completion";
    doc["model"] = model;
    doc["choices"] = Json::array({{{"index", 0},
                                   {"message", {{"role", "assistant"}, {"content", reply}}},
                                   {"finish_reason", "stop"}}});
    return doc.dump();
}

// The request the companion page sends, with a member the host ignores.
Json commentRequest(const std::string& baseUrl) {
    // The blocks below rely on two values here: the cap of 2 calls a day, and a budget of 50
    // tokens that the host is expected to raise. lifecycleEvent is the ignored member:
    // expectedChatBody() has no counterpart for it, so it must leave the prompts unchanged.
    return {
        {"provider", "custom"},
        {"model", "local-model"},
        {"baseUrl", baseUrl},
        {"maxTokens", 50},
        {"maxCallsPerDay", 2},
        {"localDate", today()},
        {"avatarName", "Tobble"},
        {"persona", "funny"},
        {"category", "coding"},
        {"appName", "VS Code"},
        {"sanitizedTitle", "main.cpp - tiko"},
        {"streakMinutes", 12},
        {"timeOfDay", "morning"},
        {"recentMessages", {"Back at it?"}},
        {"availablePoses", {"happy", "wave"}},
        {"lifecycleEvent", "streak"},
    };
}

// The command takes its arguments by name, so the request goes in as the member "request" and not
// as the whole document.
std::string commentArgs(const Json& request) {
    return Json{{"request", request}}.dump();
}

// What the host must send for commentRequest(): the prompts built from the same fields.
Json expectedChatBody(const Json& request) {
    // Provider and persona are set as enum values rather than read from the request, so they must
    // be changed together with "custom" and "funny" in commentRequest().
    ai::ActivityCommentRequest r;
    r.provider = ai::AiProviderId::Custom;
    r.model = request["model"];
    r.baseUrl = request["baseUrl"];
    r.avatarName = request["avatarName"];
    r.persona = ai::AiPersona::Funny;
    r.category = request["category"];
    r.appName = request["appName"];
    r.sanitizedTitle = request["sanitizedTitle"].get<std::string>();
    r.streakMinutes = request["streakMinutes"];
    r.timeOfDay = request["timeOfDay"];
    r.recentMessages = request["recentMessages"].get<std::vector<std::string>>();
    r.availablePoses = request["availablePoses"].get<std::vector<std::string>>();
    // The host's own prompt builder runs here, so the comparison checks that the fields travel
    // from the command line to the provider, not how the prompts are worded.
    const ai::CommentPrompts prompts = ai::build_comment_prompts(r);
    // The request asks for 50 tokens, but 128 must go out. The token_limit message in the failure
    // test names the same 128.
    return {
        {"model", "local-model"},
        {"temperature", 0.9},
        {"max_tokens", 128},
        {"messages",
         {{{"role", "system"}, {"content", prompts.system}},
          {{"role", "user"}, {"content", prompts.user}}}},
    };
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty home and a
// server with no recorded requests; counts and stored keys do not carry over.
class InvokeTool : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no command is started
    // without a valid temporary home.
    void SetUp() override { ASSERT_TRUE(box_.valid()); }

    fs::path usageFile() const { return box_.appData() / "ai-usage.json"; }

    InvokeSandbox box_;
    LoopbackServer server_;
};

TEST_F(InvokeTool, GeneratesACommentFromALoopbackProviderAndCountsIt) {
    // The reply is untidy on purpose: "Funny " must come out as "funny" and "WAVE" as "wave", one
    // of the poses offered in the request. The model reported is "loop-model-1" from the answer,
    // not the "local-model" that was asked for.
    server_.respondWith({200, chatAnswer("loop-model-1", R"({"mood":"Funny ","message":)"
                                                         R"("Twelve minutes of tabs, bold move.",)"
                                                         R"("pose":"WAVE"})")});
    const Json request = commentRequest(server_.baseUrl());

    const InvokeOutcome first = box_.run("generate_activity_comment", commentArgs(request));
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(first.out, R"({"mood":"funny","message":"Twelve minutes of tabs, bold move.",)"
                         R"("model":"loop-model-1","pose":"wave"})");

    const auto seen = server_.requests();
    // This has to be fatal, because the lines below index seen[0].
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/chat/completions");
    EXPECT_EQ(seen[0].header("content-type").value_or(""), "application/json");
    EXPECT_FALSE(seen[0].header("authorization")) << "no key is saved";
    // Member order is not part of the wire format.
    const nlohmann::json body = nlohmann::json::parse(seen[0].body, nullptr, false);
    // The expected body is dumped and parsed again to turn it from ordered_json into plain json,
    // which compares objects without regard to insertion order. A body that is not JSON was parsed
    // without exceptions into a discarded value, so it shows up here as a mismatch.
    EXPECT_EQ(body, nlohmann::json::parse(expectedChatBody(request).dump())) << seen[0].body;

    // The file is compared byte for byte, so the two-space indent and the missing final line break
    // are part of what is checked.
    EXPECT_EQ(readText(usageFile()), "{\n  \"date\": \"" + today() + "\",\n  \"count\": 1\n}");
    // The date is padded with spaces, and the reply must give it back without them and still find
    // the count.
    const std::string usageArgs = Json{{"localDate", " " + today() + " "}}.dump();
    EXPECT_EQ(box_.run("get_ai_daily_usage", usageArgs).out,
              R"({"date":")" + today() + R"(","count":1})");

    // The second call of the day reaches the cap of 2; the third is refused without a request.
    const InvokeOutcome second = box_.run("generate_activity_comment", commentArgs(request));
    EXPECT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(box_.run("get_ai_daily_usage", usageArgs).out,
              R"({"date":")" + today() + R"(","count":2})");
    const InvokeOutcome third = box_.run("generate_activity_comment", commentArgs(request));
    EXPECT_EQ(third.exitCode, 1);
    EXPECT_EQ(third.out, "daily_limit: Daily AI call limit reached (2/2 today)");
    // Three runs but two requests: the refusal came from the stored count, before anything was
    // sent.
    EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(InvokeTool, FailedCommentsAreReportedAndNotCounted) {
    // Each variant below is a copy of this request with one member changed or removed, so a
    // failure can come from that member alone.
    Json request = commentRequest(server_.baseUrl());
    Json noModel = request;
    // A single space must count as an empty name.
    noModel["model"] = " ";
    Json closedPort = request;
    closedPort["baseUrl"] = "http://127.0.0.1:" + std::to_string(closedLoopbackPort());
    Json noApp = request;
    noApp.erase("appName");

    struct Case {
        const char* what;
        CannedResponse answer;
        Json request;
        std::string expected;
        // Tells a failure reported by the provider from one the host finds before or while
        // connecting.
        bool reachesServer;
    };
    const Case cases[] = {
        {"server error with a message",
         {500, R"({"error":{"message":"model overloaded"}})"},
         request,
         "provider_error: model overloaded",
         true},
        {"empty reply cut by the budget",
         {200, R"({"choices":[{"message":{"content":""},"finish_reason":"length"}]})"},
         request,
         "token_limit: Model used all 128 max tokens before producing visible text (increase "
         "Max tokens in AI Settings)",
         true},
        {"nothing listens",
         {200, chatAnswer("m", "hi")},
         closedPort,
         "offline: Could not reach the AI endpoint",
         false},
        {"custom needs a model",
         {200, chatAnswer("m", "hi")},
         noModel,
         "provider_error: Model name cannot be empty",
         false},
    };
    // The server stays the same for all rows and its list of requests keeps growing, so each row
    // compares with the length taken just before its run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.respondWith(c.answer);
        const std::size_t before = server_.requests().size();
        const InvokeOutcome r = box_.run("generate_activity_comment", commentArgs(c.request));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, c.expected);
        EXPECT_EQ(server_.requests().size(), before + (c.reachesServer ? 1 : 0));
    }

    // A missing field stops the command while it reads its arguments; the check looks for the part
    // of the message that names the field.
    const InvokeOutcome malformed = box_.run("generate_activity_comment", commentArgs(noApp));
    EXPECT_EQ(malformed.exitCode, 1);
    EXPECT_NE(malformed.out.find("missing field `appName`"), std::string::npos) << malformed.out;

    // Every failed call gave back the call it had counted before it was sent.
    EXPECT_EQ(readText(usageFile()), "{\n  \"date\": \"" + today() + "\",\n  \"count\": 0\n}");
}

TEST_F(InvokeTool, RunsStartedTogetherShareTheDailyCap) {
    // One call is left under the cap of 2, and the provider is slow enough that every run
    // checks the count while the first call is still out.
    fs::create_directories(box_.appData());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a run starts. The folder is made first because no command has run yet to create it.
    std::ofstream(usageFile()) << R"({"date":")" + today() + R"(","count":1})";
    // This is what the tool prints, not what the provider sends: the model is added from the chat
    // answer, and there is no pose because the reply has none.
    const std::string answer = R"({"mood":"sad","message":"Only one of us.","model":"m"})";
    CannedResponse slow{200, chatAnswer("m", R"({"mood":"sad","message":"Only one of us."})")};
    // The winner must raise the count from 1 to 2 before it sends. If it wrote the count after the
    // answer, all three runs would read 1 during this delay and all would send.
    slow.answerAfter = std::chrono::milliseconds(2000);
    server_.respondWith(slow);

    std::vector<std::string> outs;
    for (const InvokeOutcome& r : box_.runTogether(
             "generate_activity_comment", commentArgs(commentRequest(server_.baseUrl())), 3)) {
        // Error output is joined to the result, so a run that printed any matches neither expected
        // text and appears in the failure message.
        outs.push_back(r.err.empty() ? r.out : r.out + " / " + r.err);
    }
    // Which run wins is a matter of timing, so the results are counted rather than compared in
    // order.
    EXPECT_EQ(std::count(outs.begin(), outs.end(), answer), 1) << ::testing::PrintToString(outs);
    EXPECT_EQ(std::count(outs.begin(), outs.end(),
                         "daily_limit: Daily AI call limit reached (2/2 today)"),
              2)
        << ::testing::PrintToString(outs);
    EXPECT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(readText(usageFile()), "{\n  \"date\": \"" + today() + "\",\n  \"count\": 2\n}");
}

TEST_F(InvokeTool, KeysRoundTripAndNeverShowInTheClear) {
    const std::string key = "sk-loopback-7Qx9ZK2mWv4c";
    // The mask is four bullets and the last four characters of the key.
    const std::string masked = "\u2022\u2022\u2022\u2022Wv4c";
    const std::string hasKey = R"({"hasKey":true,"maskedTail":")" + masked + R"("})";
    const std::string noKey = R"({"hasKey":false,"maskedTail":null})";
    const std::string custom = R"({"provider":"custom"})";

    EXPECT_EQ(box_.run("get_ai_key_status", custom).out, noKey);
    const InvokeOutcome blank =
        box_.run("save_ai_api_key", R"({"provider":"custom","apiKey":"   "})");
    EXPECT_EQ(blank.exitCode, 1);
    EXPECT_EQ(blank.out, "API key cannot be empty");

    // The spaces and the tab around the key must be dropped: the bearer header checked further
    // down holds the bare key.
    const InvokeOutcome saved = box_.run(
        "save_ai_api_key", Json{{"provider", "custom"}, {"apiKey", "  " + key + "\t"}}.dump());
    EXPECT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    EXPECT_EQ(saved.out, hasKey);
    EXPECT_EQ(box_.run("get_ai_key_status", custom).out, hasKey);
    // Keys are kept per provider, so saving one for custom leaves groq without.
    EXPECT_EQ(box_.run("get_ai_key_status", R"({"provider":"groq"})").out, noKey);

    // Without a desktop session the value is sealed under an owner-only key file.
    const Json store = Json::parse(readText(box_.appData() / "ai-secrets.json"), nullptr, false);
    ASSERT_TRUE(store.is_object()) << readText(box_.appData() / "ai-secrets.json");
    // Indexing a const object needs the member to be there, and get() throws on another type, so
    // both are settled before the value is read.
    ASSERT_TRUE(store.contains("custom") && store["custom"].is_string());
    EXPECT_NE(store["custom"].get<std::string>().find("key-file:"), std::string::npos);
    struct stat st {};
    // The key file is in the local data folder, apart from the sealed value in the application
    // data folder.
    ASSERT_EQ(::stat((box_.localData() / "ai-key-store.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The custom provider sends a saved key as a bearer token, unsealed in a later process.
    server_.respondWith({200, chatAnswer("m", R"({"mood":"sad","message":"Keys work."})")});
    Json request = commentRequest(server_.baseUrl());
    // Four comment runs follow and three of them succeed. With the cap of 2 left in, the last
    // would be refused before it reached the server.
    request.erase("maxCallsPerDay");
    const InvokeOutcome comment = box_.run("generate_activity_comment", commentArgs(request));
    EXPECT_EQ(comment.exitCode, 0) << comment.out << comment.err;
    EXPECT_EQ(comment.out, R"({"mood":"sad","message":"Keys work.","model":"m"})");
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].header("authorization").value_or(""), "Bearer " + key);

    // A provider that quotes the key back does not get it into the error text.
    server_.respondWith(
        {401, R"({"error":{"message":"Incorrect API key provided: )" + key + R"(. Check it."}})"});
    // Here the whole key gives way to four bullets, without the tail that the key status shows.
    const InvokeOutcome rejected = box_.run("generate_activity_comment", commentArgs(request));
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_EQ(rejected.out,
              "unauthorized: Incorrect API key provided: \u2022\u2022\u2022\u2022. Check it.");

    EXPECT_EQ(box_.run("clear_ai_key", custom).out, noKey);
    EXPECT_EQ(box_.run("get_ai_key_status", custom).out, noKey);
    server_.respondWith({200, chatAnswer("m", R"({"mood":"sad","message":"No key now."})")});
    EXPECT_EQ(box_.run("generate_activity_comment", commentArgs(request)).exitCode, 0);
    // The requests so far are the accepted call, the rejected one and this one, so index 2 is the
    // first sent after the key was cleared.
    ASSERT_EQ(server_.requests().size(), 3u);
    EXPECT_FALSE(server_.requests()[2].header("authorization"));

    // A key with a line break inside could forge headers: it is refused when saved, so nothing
    // is stored and the next request goes without a key.
    const InvokeOutcome broken = box_.run(
        "save_ai_api_key", Json{{"provider", "custom"}, {"apiKey", "sk-a\r\nX-Forged: 1"}}.dump());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out,
              "The key contains a line break or another control character; paste it again");
    EXPECT_EQ(box_.run("get_ai_key_status", custom).out, noKey);
    EXPECT_EQ(box_.run("generate_activity_comment", commentArgs(request)).exitCode, 0);
    ASSERT_EQ(server_.requests().size(), 4u);
    EXPECT_FALSE(server_.requests()[3].header("authorization"));
    EXPECT_FALSE(server_.requests()[3].header("x-forged"));

    // This runs last so that it covers what all the commands above left on disk, including the
    // sealed store and the log.
    for (const fs::path& file : box_.filesUnderHome()) {
        EXPECT_EQ(readText(file).find(key), std::string::npos) << file;
    }
    // Without a log file the search above would pass without having looked at one.
    ASSERT_TRUE(fs::exists(box_.logFile()));
    for (const InvokeOutcome& o : box_.outcomes()) {
        EXPECT_EQ(o.out.find(key), std::string::npos) << o.out;
        EXPECT_EQ(o.err.find(key), std::string::npos) << o.err;
    }
}

TEST_F(InvokeTool, ChecksForUpdateAgainstALoopbackEndpoint) {
    const std::string endpoint = server_.baseUrl() + "/tiko-mer?version";
    // The variable is passed to each run and points the check at the loopback server.
    const std::map<std::string, std::string> env{{"TIKO_INVOKE_VERSION_ENDPOINT", endpoint}};
    struct Case {
        CannedResponse answer;
        int exitCode;
        std::string out;
    };
    // The versions are derived from the program's own, so the rows stay right when its version
    // number changes.
    const auto program = test::ProgramVersions::ofTheProgram();
    const auto announcing = [](const std::string& version) {
        return CannedResponse{200, R"({"version":")" + version + "\"}"};
    };
    // A later minor or patch version gives "true"; the same or an earlier one gives "false". "1.4"
    // lacks a third part and is an error rather than "false", and the 404 message repeats the
    // whole address with its query.
    const Case cases[] = {
        {announcing(program.nextMinor()), 0, "true"},
        {announcing(program.nextPatch()), 0, "true"},
        {announcing(program.current()), 0, "false"},
        {announcing(program.previous()), 0, "false"},
        {{200, R"({"version":"1.4"})"}, 1, "`1.4` is not a version"},
        {{200, R"({"version":"  "})"}, 1, "The version endpoint returned an empty version"},
        {{404, "gone", "text/plain"},
         1,
         "HTTP status client error (404) for url (" + endpoint + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.body);
        server_.respondWith(c.answer);
        const InvokeOutcome r = box_.run("check_for_update", "{}", env);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    const auto seen = server_.requests();
    // One request per row: a failed check is not tried again, and no answer is reused for the next
    // run.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (const auto& request : seen) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/tiko-mer?version");
        EXPECT_FALSE(request.header("authorization"));
    }
}

} // namespace
} // namespace tiko::testing
