// The key protection against a Secret Service that does not answer, or answers late: the stub of
// secret_service_stub.py on the private bus of with_secret_service_stub.sh.
#include "base/atomic_file.h"
#include "host/ai/commands/ai_commands.h"
#include "host/ai/keys/linux_secret_protector.h"
#include "support/scratch_dir.h"
#include "support/threaded_round_trips.h"

#include <QtGlobal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>

namespace tiko::ai {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void requireStub(const char* mode) {
    if (qgetenv("TIKO_TEST_SECRET_SERVICE_STUB") != mode) {
        GTEST_SKIP() << "needs with_secret_service_stub.sh " << mode;
    }
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string storedValue(const fs::path& dataDir, const std::string& provider) {
    const auto text = readWholeFile(dataDir / "ai-secrets.json");
    if (!text) {
        return {};
    }
    return Json::parse(text.value()).value(provider, std::string());
}

// How many calls the stub has swallowed in this run, as its log counts them.
int callsSwallowed() {
    std::ifstream log(fs::path(qgetenv("HOME").toStdString()) / "stub.out");
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        count += startsWith(line, "held ") ? 1 : 0;
    }
    return count;
}

// A keyring that never answers costs the first caller its limit; from then on every key
// command answers at once: new keys go to the key file, keys kept in the keyring fail with the
// reason, and nothing asks the keyring again.
TEST(StalledSecretService, TheKeyCommandsAnswerAndSayWhy) {
    requireStub("never");
    test::ScratchDir scratch;
    LinuxSecretProtector protector(scratch / "local", true, 1500ms);
    AiCommandContext context{scratch / "data", &protector, {}};
    context.network.timeout = std::chrono::seconds(5);
    fs::create_directories(scratch / "data");
    // A key an earlier run kept under the keyring's master key.
    ASSERT_TRUE(writeFileAtomically(
        scratch / "data" / "ai-secrets.json",
        R"({"openai":"tiko-protected:v1:secret-service:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})"));
    const std::string why = "The system keyring did not answer within 1500 ms";

    const auto saved = save_ai_api_key(AiProviderId::Groq, "sk-stalled-1234", context);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved.value().dump(), R"({"hasKey":true,"maskedTail":"••••1234"})");
    EXPECT_TRUE(startsWith(storedValue(scratch / "data", "groq"), "tiko-protected:v1:key-file:"));
    EXPECT_TRUE(fs::exists(protector.keyFile()));

    ActivityCommentRequest comment;
    comment.provider = AiProviderId::OpenAi;
    comment.model = "gpt-test";
    comment.baseUrl = "http://127.0.0.1:9";
    const struct {
        const char* name;
        std::function<Result<Json>()> run;
        std::string answer; // the error text, or the JSON answer
    } cases[] = {
        {"the status of the keyring's key",
         [&] { return get_ai_key_status(AiProviderId::OpenAi, context); }, why},
        {"the status of the key-file key",
         [&] { return get_ai_key_status(AiProviderId::Groq, context); },
         R"({"hasKey":true,"maskedTail":"••••1234"})"},
        {"an AI comment", [&] { return generate_activity_comment(comment, context); }, why},
        {"testing the connection",
         [&] {
             return test_ai_connection(AiProviderId::OpenAi, "gpt-test", "http://127.0.0.1:9",
                                       std::nullopt, context);
         },
         why},
        {"another key",
         [&] { return save_ai_api_key(AiProviderId::Anthropic, "sk-a-5678", context); },
         R"({"hasKey":true,"maskedTail":"••••5678"})"},
        {"clearing the keyring's key", [&] { return clear_ai_key(AiProviderId::OpenAi, context); },
         R"({"hasKey":false,"maskedTail":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = c.run();
        EXPECT_EQ(answer ? answer.value().dump() : answer.error(), c.answer);
    }
    EXPECT_EQ(callsSwallowed(), 1);
}

// Callers that meet a stuck keyring at the same moment take turns: one waits on it, the others
// learn from its failure instead of each starting a call of their own.
TEST(StalledSecretService, CallersAtOnceLeaveOneCallWaiting) {
    requireStub("never");
    test::ScratchDir scratch;
    LinuxSecretProtector protector(scratch / "local", true, 1s);
    const int before = callsSwallowed();
    constexpr int kThreads = 6;
    const auto roundTrips = test::threadedRoundTrips(protector, kThreads);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(roundTrips[static_cast<std::size_t>(i)], test::threadKey(i));
    }
    EXPECT_EQ(callsSwallowed() - before, 1);
    const Status usable = protector.available();
    ASSERT_FALSE(usable);
    EXPECT_EQ(usable.error(), "The system keyring did not answer within 1 s");
}

// The late keyring answers each search and each store after three seconds.
TEST(LateSecretService, AnswersWithinTheLimitAreUsed) {
    requireStub("late");
    test::ScratchDir scratch;
    LinuxSecretProtector protector(scratch / "local");
    const auto sealed = protector.protect("sk-late-keyring");
    ASSERT_TRUE(sealed) << sealed.error();
    EXPECT_TRUE(startsWith(sealed.value(), "tiko-protected:v1:secret-service:"));
    EXPECT_FALSE(fs::exists(protector.keyFile()));
    EXPECT_TRUE(protector.available());
    // A new run has no master key in memory and reads it from the keyring again.
    EXPECT_EQ(LinuxSecretProtector(scratch / "elsewhere").unprotect(sealed.value()),
              "sk-late-keyring");
}

TEST(LateSecretService, AnswersAfterTheLimitAreNotWaitedFor) {
    requireStub("late");
    test::ScratchDir scratch;
    LinuxSecretProtector keyring(scratch / "keyring");
    const auto inKeyring = keyring.protect("sk-kept-in-keyring");
    ASSERT_TRUE(inKeyring) << inKeyring.error();

    LinuxSecretProtector impatient(scratch / "local", true, 1s);
    EXPECT_EQ(impatient.unprotect(inKeyring.value()), std::nullopt);
    const Status usable = impatient.available();
    ASSERT_FALSE(usable);
    EXPECT_EQ(usable.error(), "The system keyring did not answer within 1 s");
    const auto inFile = impatient.protect("sk-kept-in-file");
    ASSERT_TRUE(inFile) << inFile.error();
    EXPECT_TRUE(startsWith(inFile.value(), "tiko-protected:v1:key-file:"));
    EXPECT_EQ(impatient.unprotect(inFile.value()), "sk-kept-in-file");
}

} // namespace
} // namespace tiko::ai
