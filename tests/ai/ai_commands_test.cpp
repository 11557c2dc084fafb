/*
 * Runs the AI comment commands against a loopback HTTP server, a temporary data folder and a
 * reversible protector, then checks the returned JSON or error text, the HTTP requests the server
 * saw and the files left on disk. The fixture supplies one working request and one working reply;
 * a test changes the part it is about and sends it through `generate`. Request counts and file
 * texts show whether a refusal came before the network and whether a record was rewritten. Later
 * tests leave the fixture aside: they parse command arguments directly and exercise the Linux
 * protector with a key file and, where one is provided, a Secret Service.
 */
#include "base/atomic_file.h"
#include "host/ai/commands/ai_commands.h"
#include "host/ai/keys/base64.h"
#include "host/ai/keys/linux_secret_protector.h"
#include "host/ai/usage/daily_usage.h"
#include "loopback_server.h"
#include "support/file_size_limit.h"
#include "support/recording_logger.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace tiko::ai {
namespace {

namespace fs = std::filesystem;
using testing::CannedResponse;
using testing::LoopbackServer;

// Reversible stand-in for the platform protection, so that tests can see what is stored.
class FakeProtector : public SecretProtector {
public:
    Result<std::string> protect(const std::string& plain) override {
        return std::string(kProtectedPrefix) + "fake:" + base64Encode(plain);
    }
    // Opens only what `protect` above made. A value with the common prefix but another tag, such
    // as `other-machine`, gives `nullopt`, which is how the store tests get a key that cannot be
    // opened.
    std::optional<std::string> unprotect(const std::string& text) override {
        const std::string prefix = std::string(kProtectedPrefix) + "fake:";
        if (text.rfind(prefix, 0) != 0)
            return std::nullopt;
        return base64Decode(text.substr(prefix.size()));
    }
};

// A failed read gives a marker text, so a comparison fails with readable output instead of
// touching a missing value. Checks that something is absent from a file also pass on the marker,
// so pair them with one that needs the file.
std::string fileText(const fs::path& p) {
    auto r = readWholeFile(p);
    return r ? r.value() : std::string("<missing>");
}

// GoogleTest builds a new fixture for each test, so the folder, the stored keys, the usage count
// and the server's request list all start empty.
class AiCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The subfolder is only named here, not created. A command that saves something has to
        // create it, while tests that place a file first create it themselves.
        context_.appDataDir = fs::path(dir_.path().toStdString()) / "com.tiko.mer";
        context_.protector = &protector_;
        context_.network.timeout = std::chrono::seconds(10);
        // The comment is a JSON text inside a JSON string, hence the escaped quotes. `WAVE` is in
        // capitals on purpose: the result must carry `wave`, as spelled in `availablePoses`.
        server_.respondWith({200, R"({"model":"m-1","choices":[{"message":{"content":
            "{\"mood\":\"sad\",\"message\":\"Still coding?\",\"pose\":\"WAVE\"}"}}]})"});
    }

    // Follows `context_.appDataDir` when a test redirects it, and must not be called once a test
    // has put a failure there.
    fs::path dataDir() const { return context_.appDataDir.value(); }

    // Sets no cap and no token budget, so a call made with it unchanged is counted but not
    // limited.
    ActivityCommentRequest request() const {
        ActivityCommentRequest r;
        r.provider = AiProviderId::Custom;
        r.model = "local-model";
        r.baseUrl = server_.baseUrl();
        r.localDate = "2026-03-04";
        r.avatarName = "Tobble";
        r.persona = AiPersona::Funny;
        r.category = "coding";
        r.appName = "VS Code";
        r.streakMinutes = 12;
        r.timeOfDay = "morning";
        r.availablePoses = {"happy", "wave"};
        return r;
    }

    // Folds both outcomes into one string that a test can compare whole. A success is a JSON
    // object and starts with `{`, a failure starts with `error`, so the first characters tell them
    // apart.
    std::string generate(const ActivityCommentRequest& r) {
        const auto result = generate_activity_comment(r, context_);
        return result ? result.value().dump() : "error " + result.error();
    }

    // Reads the date that `request()` uses; change both together. A failed read gives the largest
    // 32-bit value, which no test expects as a count.
    std::uint32_t usageToday() const {
        const auto count = DailyUsage(dataDir()).count("2026-03-04");
        return count ? count.value() : 0xFFFFFFFFu;
    }

    // Writes compact JSON, whereas the code under test writes it indented. A file that is still
    // compact after a call was therefore not rewritten, even if the count is the same. The
    // assertion leaves only this helper on failure, not the calling test.
    void writeUsage(const std::string& date, int count) {
        fs::create_directories(dataDir());
        ASSERT_TRUE(writeFileAtomically(dataDir() / "ai-usage.json",
                                        R"({"date":")" + date + R"(","count":)" +
                                            std::to_string(count) + "}"));
    }

    // Members are destroyed in reverse order: the server goes first and the folder last, and the
    // protector outlives the context that points to it.
    QTemporaryDir dir_;
    FakeProtector protector_;
    AiCommandContext context_{fs::path(), nullptr, {}};
    LoopbackServer server_;
};

TEST_F(AiCommands, CommentIsParsedAndCounted) {
    // The model in the result is `m-1`, taken from the reply, not the `local-model` that was asked
    // for.
    EXPECT_EQ(generate(request()),
              R"({"mood":"sad","message":"Still coding?","model":"m-1","pose":"wave"})");
    EXPECT_EQ(fileText(dataDir() / "ai-usage.json"),
              "{\n  \"date\": \"2026-03-04\",\n  \"count\": 1\n}");
    const auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 1u);
    const auto body = nlohmann::json::parse(seen[0].body);
    EXPECT_EQ(body["max_tokens"], 1500);
    EXPECT_EQ(body["model"], "local-model");
    EXPECT_NE(body["messages"][1]["content"].get<std::string>().find("\"VS Code\""),
              std::string::npos);
}

TEST_F(AiCommands, DailyLimitTable) {
    // A cap without an `enforce` value is enforced. `enforce` false or a blank date skips both the
    // check and the count, so the file stays compact at 5. A cap of 0 means no limit, but the call
    // still counts, 7 to 8, and the spaces around its date are trimmed.
    const struct {
        const char* name;
        std::optional<std::string> storedDate;
        int storedCount;
        std::optional<std::uint32_t> cap;
        std::optional<bool> enforce;
        std::optional<std::string> date;
        std::string expected; // "ok" or the error
        std::string usageAfter;
    } cases[] = {
        {"cap reached", "2026-03-04", 5, 5, std::nullopt, "2026-03-04",
         "error daily_limit: Daily AI call limit reached (5/5 today)",
         R"({"date":"2026-03-04","count":5})"},
        {"yesterday does not block", "2026-03-03", 40, 5, true, "2026-03-04", "ok",
         "{\n  \"date\": \"2026-03-04\",\n  \"count\": 1\n}"},
        {"not enforced", "2026-03-04", 5, 5, false, "2026-03-04", "ok",
         R"({"date":"2026-03-04","count":5})"},
        {"blank date", "2026-03-04", 5, 5, true, "  ", "ok", R"({"date":"2026-03-04","count":5})"},
        {"cap zero still counts", "2026-03-04", 7, 0, true, " 2026-03-04 ", "ok",
         "{\n  \"date\": \"2026-03-04\",\n  \"count\": 8\n}"},
        {"unparsable file counts as none", std::nullopt, 0, 1, true, "2026-03-04", "ok",
         "{\n  \"date\": \"2026-03-04\",\n  \"count\": 1\n}"},
    };
    // The rows share one fixture, so each writes its own starting record and compares the request
    // count with the one taken just before its call.
    for (const auto& c : cases) {
        if (c.storedDate) {
            writeUsage(*c.storedDate, c.storedCount);
        } else {
            // A record that cannot be parsed is read as 0 calls, so even a cap of 1 lets this call
            // through, and the file is replaced by a valid record with count 1.
            fs::create_directories(dataDir());
            ASSERT_TRUE(writeFileAtomically(dataDir() / "ai-usage.json", "[not a record"));
        }
        const std::size_t before = server_.requests().size();
        auto r = request();
        r.maxCallsPerDay = c.cap;
        r.enforceDailyLimit = c.enforce;
        r.localDate = c.date;
        const std::string got = generate(r);
        // Only errors are compared word for word; the comment text itself is covered by the test
        // above.
        EXPECT_EQ(got.rfind("error", 0) == 0 ? got : "ok", c.expected) << c.name;
        EXPECT_EQ(server_.requests().size(), before + (c.expected == "ok" ? 1 : 0)) << c.name;
        EXPECT_EQ(fileText(dataDir() / "ai-usage.json"), c.usageAfter) << c.name;
    }
}

TEST_F(AiCommands, FailedCallsGiveTheirReservationBack) {
    // One call is left under the cap: calls that fail after it was reserved must not use it up.
    writeUsage("2026-03-04", 1);
    auto capped = request();
    capped.maxCallsPerDay = 2;
    auto noModel = capped;
    noModel.model = " ";
    // The plain text body `boom` must not reach the user: the expected error names only the HTTP
    // status.
    server_.respondWith({500, "boom", "text/plain"});
    EXPECT_EQ(generate(capped),
              "error provider_error: The provider could not answer just now (HTTP 500)");
    // A blank model is refused without a request, yet the count must still be 1 afterwards, just
    // as after the HTTP 500.
    EXPECT_EQ(generate(noModel), "error provider_error: Model name cannot be empty");
    EXPECT_EQ(usageToday(), 1u);

    server_.respondWith({200, R"({"choices":[{"message":{"content":"Just prose."}}]})"});
    // Prose that is not JSON is still a usable comment and becomes the message. The result has no
    // `model` because this reply names none, and no `pose`.
    EXPECT_EQ(generate(capped), R"({"mood":"funny","message":"Just prose."})");
    EXPECT_EQ(fileText(dataDir() / "ai-usage.json"),
              "{\n  \"date\": \"2026-03-04\",\n  \"count\": 2\n}");
    // The successful call took the last place, 1 to 2, so the next is refused. The server saw two
    // requests in all: the HTTP 500 and the prose reply.
    EXPECT_EQ(generate(capped), "error daily_limit: Daily AI call limit reached (2/2 today)");
    EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(AiCommands, ConcurrentRequestsNeverPassTheCap) {
    // Two calls are left under the cap of 3; four requests race while the provider is slow.
    writeUsage("2026-03-04", 1);
    CannedResponse slow{200, R"({"choices":[{"message":{"content":"Slow but sure."}}]})"};
    // The delay keeps the granted calls open while the others check the cap. If the count were
    // raised only after a reply, all four could read 1 and be sent; reserving first takes it from
    // 1 to 3 and refuses the rest.
    slow.answerAfter = std::chrono::milliseconds(300);
    server_.respondWith(slow);
    auto capped = request();
    capped.maxCallsPerDay = 3;

    // Plain threads, whose start and join ThreadSanitizer follows, where it cannot see Qt's.
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    // The vector already has its four elements and does not grow, so the references stay valid.
    // Each thread writes its own element and only reads `capped`, so the test needs no lock.
    for (std::string& out : results) {
        threads.emplace_back([this, &capped, &out] { out = generate(capped); });
    }
    // The joins must come before the counting below, which reads the strings the threads wrote.
    for (std::thread& t : threads) {
        t.join();
    }

    // Which threads win is not fixed, so the outcomes are counted rather than matched by position.
    // Matching the whole text also makes any third kind of outcome fail the sums.
    const auto granted = std::count(results.begin(), results.end(),
                                    R"({"mood":"funny","message":"Slow but sure."})");
    const auto refused = std::count(results.begin(), results.end(),
                                    "error daily_limit: Daily AI call limit reached (3/3 today)");
    EXPECT_EQ(granted, 2) << ::testing::PrintToString(results);
    EXPECT_EQ(refused, 2) << ::testing::PrintToString(results);
    EXPECT_EQ(server_.requests().size(), 2u);
    EXPECT_EQ(usageToday(), 3u);
}

// When the count cannot be saved, an enforced cap stops the call with an error, because the limit
// could no longer be kept. Without a cap the comment is worth more than the count: the call goes
// out and only a warning is logged.
TEST_F(AiCommands, UsageThatCannotBeRecorded) {
    test::RecordingLogger logger;
    context_.logger = &logger;
    // Kept in a variable because the loop changes `context_.appDataDir`, and `dataDir()` would
    // follow it.
    const fs::path usable = dataDir();
    // A regular file where a folder is expected, so creating the data directory fails whatever the
    // user's rights.
    const fs::path fileAsFolder = usable.parent_path() / "not-a-folder";
    writeUsage("2026-03-04", 1);
    ASSERT_TRUE(writeFileAtomically(fileAsFolder, "x"));
    const std::string stored = fileText(usable / "ai-usage.json");

    // `reason` is only the start of the text because the directory error goes on with more detail.
    // In the row that is sent, the log message must match it in full.
    const struct {
        const char* name;
        fs::path folder;
        std::uint32_t cap;
        std::string reason; // start of the error
        bool sent;
    } cases[] = {
        {"file size limit", usable, 5, "Could not save AI usage file: File too large", false},
        {"data folder is a file", fileAsFolder, 5, "Could not create app data directory: ", false},
        {"no cap to enforce", usable, 0, "Could not save AI usage file: File too large", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that the check for exactly one record counts this call alone.
        logger.records.clear();
        context_.appDataDir = c.folder;
        auto r = request();
        r.maxCallsPerDay = c.cap;
        const std::size_t before = server_.requests().size();
        // Declared outside the block below so that the size limit covers the call alone and not
        // the checks that follow.
        std::string got;
        {
            // Root writes through any permission; a size limit stops it all the same.
            const test::FileSizeLimit limit(8);
            got = generate(r);
        }
        EXPECT_EQ(server_.requests().size(), before + (c.sent ? 1 : 0));
        // A failed save must leave the old record whole. A version that truncated the file before
        // writing would lose today's count here.
        EXPECT_EQ(fileText(usable / "ai-usage.json"), stored);
        ASSERT_EQ(logger.records.size(), 1u) << got;
        const auto& record = logger.records[0];
        EXPECT_EQ(record.target, "tiko_mer_lib::commands::ai");
        if (c.sent) {
            EXPECT_EQ(got.rfind("{", 0), 0u) << got;
            EXPECT_EQ(record.level, log::Level::Warn);
            EXPECT_EQ(record.message, "AI call not counted: " + c.reason);
            continue;
        }
        const std::string prefix = "error usage_unavailable: ";
        // Has to be an assertion that ends the test: the `substr` below throws if `got` is shorter
        // than the prefix.
        ASSERT_EQ(got.rfind(prefix + c.reason, 0), 0u) << got;
        EXPECT_EQ(record.level, log::Level::Error);
        // The log must give the same reason as the returned error, including the detail that the
        // table leaves out.
        EXPECT_EQ(record.message, "AI comment not sent, the daily usage cannot be recorded: " +
                                      got.substr(prefix.size()));
    }
}

// Budgets are held between 128 and 8192: 50 is raised to 128, 10000 is lowered to 8192 and 700
// passes unchanged. A request without a budget sends 1500.
TEST_F(AiCommands, TokenBudgetIsClamped) {
    const std::pair<std::optional<std::uint32_t>, int> cases[] = {
        {50u, 128}, {10000u, 8192}, {std::nullopt, 1500}, {700u, 700}};
    for (const auto& [given, sent] : cases) {
        auto r = request();
        r.maxTokens = given;
        // Success is asserted first because after a failed call `back()` could be the request of
        // the previous row.
        ASSERT_EQ(generate(r).rfind("{", 0), 0u);
        EXPECT_EQ(nlohmann::json::parse(server_.requests().back().body)["max_tokens"], sent);
    }
}

TEST_F(AiCommands, KeysRoundTripWithoutPlainText) {
    // The outer spaces must be gone before the tail is taken, otherwise the mask would show `34`
    // and two spaces instead of `1234`.
    const std::string key = "  sk-live-ABCDEFGH1234  ";
    auto saved = save_ai_api_key(AiProviderId::Groq, key, context_);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved.value().dump(), R"({"hasKey":true,"maskedTail":"••••1234"})");
    EXPECT_EQ(get_ai_key_status(AiProviderId::Groq, context_).value().dump(),
              R"({"hasKey":true,"maskedTail":"••••1234"})");
    EXPECT_EQ(get_ai_key_status(AiProviderId::OpenAi, context_).value().dump(),
              R"({"hasKey":false,"maskedTail":null})");
    // The fake protector encodes in base64, so the key's text can be missing from the file only if
    // it was encoded before it was written.
    const std::string stored = fileText(dataDir() / "ai-secrets.json");
    EXPECT_EQ(stored.find("sk-live"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(stored)["groq"].get<std::string>().rfind(
                  std::string(kProtectedPrefix), 0),
              0u);

    // With three characters the tail would be the whole key, so only the dots are shown.
    EXPECT_EQ(save_ai_api_key(AiProviderId::Groq, "abc", context_).value().dump(),
              R"({"hasKey":true,"maskedTail":"••••"})");
    // The tail is four characters, not four bytes. Each of these letters takes two bytes in UTF-8,
    // so a cut by bytes would show two of them.
    EXPECT_EQ(save_ai_api_key(AiProviderId::Groq, "\u00e9\u00e9\u00e9\u00e9\u00e9", context_)
                  .value()
                  .dump(),
              "{\"hasKey\":true,\"maskedTail\":\"••••\u00e9\u00e9\u00e9\u00e9\"}");
    // A blank key is an error and not a way to delete: the stored key must survive it. Removal
    // goes through `clear_ai_key`.
    const std::string before = fileText(dataDir() / "ai-secrets.json");
    EXPECT_EQ(save_ai_api_key(AiProviderId::Groq, " \t ", context_).error(),
              "API key cannot be empty");
    EXPECT_EQ(fileText(dataDir() / "ai-secrets.json"), before);

    EXPECT_EQ(clear_ai_key(AiProviderId::Groq, context_).value().dump(),
              R"({"hasKey":false,"maskedTail":null})");
    // Groq needs a key, unlike the custom provider, which the other tests call without one.
    auto r = request();
    r.provider = AiProviderId::Groq;
    EXPECT_EQ(generate(r), "error missing_key: No API key is saved for this provider");
}

// A pasted key that carries a control character inside it is refused at once, before the
// store is read or written; the ends are trimmed as before, so a paste with a final line break
// still saves.
TEST_F(AiCommands, KeysWithControlCharactersAreRefusedBeforeTheStore) {
    // Trimming does not excuse a control character at the end, as `sk-bell` shows. The last two
    // entries hold U+0085 and U+009B, which are the bytes C2 85 and C2 9B in UTF-8, so a check for
    // bytes below 0x20 would miss them.
    const char* const refused[] = {
        "sk-abc\r\ndef", "sk-abc\ndef", "sk-\x1b[31mred",     "sk-bell\x07",
        "sk-a\tb",       "sk-del\x7fx", "sk-\u0085next-line", "sk-\u009bcsi",
    };
    for (const char* key : refused) {
        // Prints the key with its control characters escaped, so that a failure does not send them
        // to the terminal.
        SCOPED_TRACE(::testing::PrintToString(std::string(key)));
        const auto saved = save_ai_api_key(AiProviderId::Groq, key, context_);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(),
                  "The key contains a line break or another control character; paste it again");
        // No row may create the store, so one slip also shows in the rows after it.
        EXPECT_FALSE(fs::exists(dataDir() / "ai-secrets.json"));
    }
    // U+00A0 and U+00C5 share the lead byte of C1 controls and are ordinary characters.
    const char* const accepted[] = {"sk-pasted-1234\r\n", "sk-\u00a0\u00c5-5678"};
    // In UTF-8 the second key holds C2 A0 and C3 85. Neither the byte C2 nor the byte 85 marks a
    // control character by itself; the two have to be read as a pair.
    for (const char* key : accepted) {
        SCOPED_TRACE(::testing::PrintToString(std::string(key)));
        EXPECT_TRUE(save_ai_api_key(AiProviderId::Groq, key, context_));
    }
}

TEST_F(AiCommands, StoredKeyIsSentAndNeverEchoed) {
    ASSERT_TRUE(save_ai_api_key(AiProviderId::Custom, "sk-echo-9999", context_));
    // This provider repeats the key in its error text. The message is passed on, but the key in it
    // is replaced whole, without even the usual four-character tail.
    server_.respondWith({401, R"({"error":{"message":"Invalid key sk-echo-9999"}})"});
    const std::string got = generate(request());
    EXPECT_EQ(got, "error unauthorized: Invalid key ••••");
    EXPECT_EQ(server_.requests().back().header("authorization"), "Bearer sk-echo-9999");
}

TEST_F(AiCommands, BrokenAndForeignStores) {
    fs::create_directories(dataDir());
    ASSERT_TRUE(writeFileAtomically(dataDir() / "ai-secrets.json", R"(["groq"])"));
    EXPECT_EQ(get_ai_key_status(AiProviderId::Groq, context_).error(),
              "Could not parse secrets file: invalid type: sequence, expected a map");
    // The custom provider works without a key, yet a store that cannot be parsed still stops the
    // call: whether a key was saved is unknown.
    EXPECT_EQ(generate(request()),
              "error Could not parse secrets file: invalid type: sequence, expected a map");
    // Saving starts over instead of leaving AI disabled for good; the old file is kept aside.
    ASSERT_TRUE(save_ai_api_key(AiProviderId::Groq, "fresh-key", context_));
    EXPECT_EQ(fileText(dataDir() / "ai-secrets.json.broken"), R"(["groq"])");
    EXPECT_TRUE(get_ai_key_status(AiProviderId::Groq, context_).value()["hasKey"]);

    // A value protected elsewhere counts as no key; a legacy plain value is used as it is and
    // protected on the next write.
    ASSERT_TRUE(writeFileAtomically(
        dataDir() / "ai-secrets.json",
        R"({"custom":"tiko-protected:v1:other-machine:AAAA","openai":"legacy-plain"})"));
    // The fake protector returns `nullopt` for the `other-machine` tag, and the status reports
    // that as no key, not as an error.
    EXPECT_EQ(get_ai_key_status(AiProviderId::Custom, context_).value().dump(),
              R"({"hasKey":false,"maskedTail":null})");
    ASSERT_TRUE(generate(request()).rfind("{", 0) == 0);
    // The call goes out without the header; the protected text must not be sent in place of the
    // key.
    EXPECT_FALSE(server_.requests().back().header("authorization"));
    EXPECT_EQ(get_ai_key_status(AiProviderId::OpenAi, context_).value().dump(),
              R"({"hasKey":true,"maskedTail":"••••lain"})");
    // No Groq key is stored at this point. Clearing it still writes the store, and that write is
    // what protects the legacy OpenAI value.
    ASSERT_TRUE(clear_ai_key(AiProviderId::Groq, context_));
    EXPECT_EQ(fileText(dataDir() / "ai-secrets.json").find("legacy-plain"), std::string::npos);
    // Shows that the key was converted and not dropped, which the search above could not tell
    // apart.
    EXPECT_EQ(get_ai_key_status(AiProviderId::OpenAi, context_).value()["hasKey"], true);
}

// `1e400` is well-formed JSON but beyond the range of a double, about 1.8e308. nlohmann reports it
// as `out_of_range`, not `parse_error`, so a handler for parse errors alone would let the
// exception escape. It must be treated like any other broken store.
TEST_F(AiCommands, StoreWithANumberBeyondADoubleIsABrokenStore) {
    fs::create_directories(dataDir());
    ASSERT_TRUE(writeFileAtomically(dataDir() / "ai-secrets.json", R"({"groq":1e400})"));
    const std::string expected = "Could not parse secrets file: [json.exception.out_of_range.406] "
                                 "number overflow parsing '1e400'";
    EXPECT_EQ(get_ai_key_status(AiProviderId::Groq, context_).error(), expected);
    EXPECT_EQ(generate(request()), "error " + expected);
    ASSERT_TRUE(save_ai_api_key(AiProviderId::Groq, "fresh-key", context_));
    EXPECT_EQ(fileText(dataDir() / "ai-secrets.json.broken"), R"({"groq":1e400})");
}

TEST_F(AiCommands, UnresolvedDataFolder) {
    context_.appDataDir = Result<fs::path>::failure("no home");
    EXPECT_EQ(get_ai_daily_usage("2026-03-04", context_).error(),
              "Could not resolve app data directory: no home");
    // The cap is set, but the error is `provider_error`; `usage_unavailable` is for a known folder
    // in which the count cannot be saved.
    auto r = request();
    r.maxCallsPerDay = 3;
    EXPECT_EQ(generate(r), "error provider_error: Could not resolve app data directory: no home");
}

TEST_F(AiCommands, DailyUsage) {
    writeUsage("2026-03-04", 3);
    // The spaces are trimmed from the returned date too, not just for the lookup.
    EXPECT_EQ(get_ai_daily_usage(" 2026-03-04 ", context_).value().dump(),
              R"({"date":"2026-03-04","count":3})");
    // The file holds one date. Asking for another gives 0, not the stored 3.
    EXPECT_EQ(get_ai_daily_usage("2026-03-05", context_).value().dump(),
              R"({"date":"2026-03-05","count":0})");
}

TEST_F(AiCommands, ConnectionTest) {
    CannedResponse slow{
        200,
        R"({"model":"m-2","choices":[{"message":{"content":"{\"mood\":\"funny\",\"message\":\"Hello from Tiko Mer!\"}"}}]})"};
    slow.answerAfter = std::chrono::milliseconds(150);
    server_.respondWith(slow);
    // Taken before the call and read again after it, so this span encloses the measured latency
    // and bounds it from above. The steady clock is immune to changes of the system time.
    const auto before = std::chrono::steady_clock::now();
    auto ok = test_ai_connection(AiProviderId::Custom, "m", server_.baseUrl(), 50u, context_);
    const auto outside = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - before);
    ASSERT_TRUE(ok);
    Json v = ok.value();
    // The latency is the round trip: at least the provider's delay, at most the whole call.
    const auto latency = v["latencyMs"].get<std::uint64_t>();
    EXPECT_GE(latency, 150u);
    EXPECT_LE(latency, static_cast<std::uint64_t>(outside.count()));
    // The one value that varies is fixed so that the rest can be compared as a whole, key order
    // included.
    v["latencyMs"] = 0;
    EXPECT_EQ(
        v.dump(),
        R"({"ok":true,"latencyMs":0,"code":null,"model":"m-2","mood":"funny","detail":"Hello from Tiko Mer!"})");
    const auto body = nlohmann::json::parse(server_.requests().back().body);
    // The 50 passed in is raised to 128, the same lower bound that comments have.
    EXPECT_EQ(body["max_tokens"], 128);
    EXPECT_EQ(
        body["messages"][0]["content"],
        "Reply with ONLY valid JSON: {\"mood\":\"funny\",\"message\":\"Hello from Tiko Mer!\"}");
    EXPECT_EQ(body["messages"][1]["content"], "Connection test. Say hello in one short sentence.");

    CannedResponse silent;
    silent.neverAnswer = true;
    server_.respondWith(silent);
    // Replaces the fixture's ten seconds so that the silent server costs the test little time.
    context_.network.timeout = std::chrono::milliseconds(300);
    auto timedOut =
        test_ai_connection(AiProviderId::Custom, "m", server_.baseUrl(), std::nullopt, context_);
    // A failed connection is still a successful command: the outcome is in `ok`, `code` and
    // `detail`, not in the error of the result.
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut.value()["ok"], false);
    EXPECT_EQ(timedOut.value()["code"], "timeout");
    EXPECT_EQ(timedOut.value()["detail"], "Request timed out");
    // Ten milliseconds below the timeout, to allow for timers that fire slightly early.
    EXPECT_GE(timedOut.value()["latencyMs"].get<std::uint64_t>(), 290u);
    EXPECT_TRUE(timedOut.value()["model"].is_null());

    // The base URL is empty as well, so this also fixes which fault is reported first: the model.
    auto missing = test_ai_connection(AiProviderId::Custom, " ", "", std::nullopt, context_);
    EXPECT_EQ(missing.value()["code"], "provider_error");
    EXPECT_EQ(missing.value()["detail"], "Model name cannot be empty");
    // Connection tests do not use up the daily allowance: none of the three calls above left a
    // usage file.
    EXPECT_FALSE(fs::exists(dataDir() / "ai-usage.json"));
}

TEST(AiCommandArgs, RequestErrors) {
    const Json good = Json::parse(R"({"request":{"provider":"custom","model":"","baseUrl":"",
        "avatarName":"T","persona":"mix","category":"c","appName":"a","streakMinutes":1,
        "timeOfDay":"night","recentMessages":[],"lifecycleEvent":"x"}})");
    const auto parsed =
        readActivityCommentRequest(host::CommandArgs("generate_activity_comment", good));
    EXPECT_EQ(parsed.provider, AiProviderId::Custom);
    EXPECT_TRUE(parsed.availablePoses.empty());
    // Checks that the value is unset, which differs from false: an unset value still lets a cap
    // apply, while false turns it off.
    EXPECT_FALSE(parsed.enforceDailyLimit);

    // Counts inside the request follow the command arguments' rule: whole numbers, however stored.
    Json doubles = good;
    // JSON numbers may arrive as doubles. 12.0 is whole and becomes 12, and negative zero becomes
    // 0 instead of being refused for its sign.
    doubles["request"]["streakMinutes"] = 12.0;
    doubles["request"]["maxTokens"] = -0.0;
    const auto counted =
        readActivityCommentRequest(host::CommandArgs("generate_activity_comment", doubles));
    EXPECT_EQ(counted.streakMinutes, 12u);
    EXPECT_EQ(counted.maxTokens, 0u);

    // Each entry pairs the field to damage with the end of the expected message. Every field but
    // the first is set to the string `x`, which is the wrong type or an unknown name there.
    const std::pair<const char*, std::string> cases[] = {
        {"/request/avatarName", "missing field `avatarName`"},
        {"/request/streakMinutes", "invalid type: string \"x\", expected u32"},
        {"/request/provider", "unknown variant `x`, expected one of `gemini`, `groq`, "
                              "`openrouter`, `openai`, `anthropic`, `ollama`, `custom`"},
        {"/request/recentMessages", "invalid type: string \"x\", expected a sequence"},
    };
    for (const auto& [pointer, reason] : cases) {
        Json bad = good;
        // The name is removed instead, since `x` would be a valid avatar name.
        if (std::string(pointer) == "/request/avatarName") {
            bad["request"].erase("avatarName");
        } else {
            bad[Json::json_pointer(pointer)] = "x";
        }
        try {
            readActivityCommentRequest(host::CommandArgs("generate_activity_comment", bad));
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << pointer;
        } catch (const host::ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "invalid args `request` for command `generate_activity_comment`: " + reason);
        }
    }
}

TEST(LinuxSecretProtector, KeyFileFallback) {
    QTemporaryDir dir;
    const fs::path local = fs::path(dir.path().toStdString()) / "local";
    // The false argument keeps the Secret Service out of it, so the result is the same on a
    // desktop with a keyring as on a build machine without one.
    LinuxSecretProtector protector(local, false);
    const auto sealed = protector.protect("sk-very-secret");
    ASSERT_TRUE(sealed) << sealed.error();
    EXPECT_EQ(sealed.value().rfind("tiko-protected:v1:key-file:", 0), 0u);
    EXPECT_EQ(sealed.value().find("sk-very-secret"), std::string::npos);
    EXPECT_NE(protector.protect("sk-very-secret").value(), sealed.value()); // fresh nonce
    EXPECT_EQ(protector.unprotect(sealed.value()), "sk-very-secret");

    struct stat st {};
    ASSERT_EQ(::stat(protector.keyFile().c_str(), &st), 0);
    // The mask removes the file type bits. The master key opens every value sealed with it, so
    // only its owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second instance (a later run) reads the same master key.
    LinuxSecretProtector later(local, false);
    EXPECT_EQ(later.unprotect(sealed.value()), "sk-very-secret");
    // Tampering is detected; another user's master key cannot open it.
    std::string tampered = sealed.value();
    // Picks `B` only where an `A` already stands, so the text changes whatever was there.
    tampered[tampered.size() - 6] = tampered[tampered.size() - 6] == 'A' ? 'B' : 'A';
    EXPECT_EQ(later.unprotect(tampered), std::nullopt);
    // A different local folder has its own key file, and so a different master key.
    LinuxSecretProtector elsewhere(fs::path(dir.path().toStdString()) / "other", false);
    EXPECT_EQ(elsewhere.unprotect(sealed.value()), std::nullopt);
}

TEST(LinuxSecretProtector, FallsBackWhenNoSecretServiceRuns) {
    QTemporaryDir dir;
    // The environment belongs to the whole process, so both values are saved here to be put back
    // for the tests that follow.
    const QByteArray oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    // Points to a socket that does not exist, so connecting fails. `DISPLAY` goes too, because
    // D-Bus can otherwise start or find a session bus through X11.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    qunsetenv("DISPLAY");
    LinuxSecretProtector protector(fs::path(dir.path().toStdString()), true);
    const auto sealed = protector.protect("k-123");
    // Restored before the first assertion: a failing `ASSERT_TRUE` leaves the test at once and
    // would skip this.
    qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
    if (!oldDisplay.isEmpty())
        qputenv("DISPLAY", oldDisplay);
    ASSERT_TRUE(sealed) << sealed.error();
    EXPECT_EQ(sealed.value().rfind("tiko-protected:v1:key-file:", 0), 0u);
    // The bus address is back by now, so the value must open with the key file even where a
    // service can be reached again.
    EXPECT_EQ(protector.unprotect(sealed.value()), "k-123");
}

// Runs inside with_secret_service.sh, which provides a private, unlocked Secret Service.
TEST(LinuxSecretService, MasterKeyLivesInTheSecretService) {
    // Without the variable the test is skipped rather than failed, and does not touch the
    // developer's own keyring.
    if (qgetenv("TIKO_TEST_SECRET_SERVICE") != "1") {
        GTEST_SKIP() << "needs the private Secret Service of with_secret_service.sh";
    }
    QTemporaryDir dir;
    const fs::path local = fs::path(dir.path().toStdString());
    // The second argument is left out, and the default has to use the Secret Service: the tag
    // checked below proves that it did.
    LinuxSecretProtector protector(local);
    const auto sealed = protector.protect("sk-in-keyring");
    ASSERT_TRUE(sealed) << sealed.error();
    EXPECT_EQ(sealed.value().rfind("tiko-protected:v1:secret-service:", 0), 0u);
    EXPECT_FALSE(fs::exists(protector.keyFile())); // no key file when the service runs
    // A later run finds the same master key in the service, whatever its local folder.
    LinuxSecretProtector later(local / "elsewhere");
    EXPECT_EQ(later.unprotect(sealed.value()), "sk-in-keyring");
    // Without the service, such a value is no key rather than an error.
    LinuxSecretProtector noService(local, false);
    EXPECT_EQ(noService.unprotect(sealed.value()), std::nullopt);
}

} // namespace
} // namespace tiko::ai
