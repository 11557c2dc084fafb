// The key protection as the program reaches it: through the key store module, loaded on first
// use from the module folder of this build.
#include "base/atomic_file.h"
#include "host/ai/commands/ai_commands.h"
#include "host/ai/keys/keys_module.h"
#include "host/ai/keys/linux_secret_protector.h"
#include "host/ai/keys/on_demand_secret_protector.h"
#include "host/ai/usage/daily_usage.h"
#include "support/mapped_files.h"
#include "support/scratch_dir.h"
#include "support/threaded_round_trips.h"

#include <QByteArray>
#include <QtGlobal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace tiko::ai {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltModules = TIKO_TEST_KEYS_MODULE_DIR;

bool keysModuleMapped() {
    return test::mapsFile(moduleFile(kBuiltModules, kKeysModuleName).filename().string());
}

// Sends libsecret to a bus that does not exist, so that the master key goes to the key file
// whatever runs on this machine.
class NoSessionBus {
public:
    NoSessionBus()
        : bus_(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
        , display_(qgetenv("DISPLAY")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        qunsetenv("DISPLAY");
    }
    ~NoSessionBus() {
        restore("DBUS_SESSION_BUS_ADDRESS", bus_);
        restore("DISPLAY", display_);
    }
    NoSessionBus(const NoSessionBus&) = delete;
    NoSessionBus& operator=(const NoSessionBus&) = delete;

private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isEmpty()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    QByteArray bus_;
    QByteArray display_;
};

// ctest runs every test in a process of its own, so the module is not mapped before this one
// makes its first call.
TEST(KeyStoreModule, IsLoadedOnFirstUseAndKeepsTheKeyFileFormat) {
    test::ScratchDir local;
    NoSessionBus noBus;
    OnDemandSecretProtector protector(kBuiltModules, local.path());
    EXPECT_FALSE(keysModuleMapped());

    const auto sealed = protector.protect("sk-through-the-module");
    ASSERT_TRUE(sealed) << sealed.error();
    EXPECT_TRUE(keysModuleMapped());
    EXPECT_EQ(sealed.value().rfind("tiko-protected:v1:key-file:", 0), 0u);
    EXPECT_EQ(sealed.value().find("sk-through-the-module"), std::string::npos);
    EXPECT_EQ(protector.unprotect(sealed.value()), "sk-through-the-module");
    EXPECT_TRUE(protector.available());

    // The module's protector is the program's own Linux one: same key file, same format.
    LinuxSecretProtector inProcess(local.path(), false);
    struct stat st {};
    ASSERT_EQ(::stat(inProcess.keyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(inProcess.unprotect(sealed.value()), "sk-through-the-module");
    const auto sealedHere = inProcess.protect("sk-sealed-in-process");
    ASSERT_TRUE(sealedHere) << sealedHere.error();
    EXPECT_EQ(protector.unprotect(sealedHere.value()), "sk-sealed-in-process");
    EXPECT_EQ(protector.unprotect("tiko-protected:v1:key-file:AAAA"), std::nullopt);
}

TEST(KeyStoreModule, FirstUseFromManyThreadsAtOnce) {
    test::ScratchDir local;
    NoSessionBus noBus;
    OnDemandSecretProtector protector(kBuiltModules, local.path());
    constexpr int kThreads = 8;
    const auto roundTrips = test::threadedRoundTrips(protector, kThreads);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(roundTrips[static_cast<std::size_t>(i)], test::threadKey(i));
    }
}

TEST(KeyStoreModule, WithoutTheModuleEveryOperationFailsAndSaysWhy) {
    test::ScratchDir scratch;
    const fs::path garbled = scratch / "garbled";
    fs::create_directories(garbled);
    std::ofstream(moduleFile(garbled, kKeysModuleName)) << "not a library";
    const struct {
        const char* name;
        fs::path folder;
        std::string why;
    } cases[] = {
        {"folder not known", fs::path(), "the program's own folder is not known"},
        {"no module there", scratch / "empty",
         moduleFile(scratch / "empty", kKeysModuleName).string()},
        {"not a library", garbled, moduleFile(garbled, kKeysModuleName).string()},
    };
    const std::string prefix = "The key store is not available: ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnDemandSecretProtector protector(c.folder, scratch / "local");
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto sealed = protector.protect("sk-never-stored");
            ASSERT_FALSE(sealed);
            EXPECT_EQ(sealed.error().rfind(prefix + c.why, 0), 0u) << sealed.error();
            EXPECT_EQ(protector.unprotect("tiko-protected:v1:key-file:AAAA"), std::nullopt);
            const Status usable = protector.available();
            ASSERT_FALSE(usable);
            EXPECT_EQ(usable.error(), sealed.error());
        }
        EXPECT_FALSE(fs::exists(scratch / "local"));
    }
}

// What the AI panel and the companion get from the key commands when the module is missing.
TEST(KeyStoreModule, WithoutTheModuleTheKeyCommandsAnswerWithTheReason) {
    test::ScratchDir scratch;
    OnDemandSecretProtector protector(scratch / "no-modules", scratch / "local");
    AiCommandContext context{scratch / "data", &protector, {}};
    context.network.timeout = std::chrono::seconds(5);
    fs::create_directories(scratch / "data");
    const std::string stored = R"({"openai":"tiko-protected:v1:key-file:AAAA"})";
    ASSERT_TRUE(writeFileAtomically(scratch / "data" / "ai-secrets.json", stored));
    const std::string why = "The key store is not available: " +
                            moduleFile(scratch / "no-modules", kKeysModuleName).string();

    ActivityCommentRequest comment;
    comment.provider = AiProviderId::OpenAi;
    comment.model = "gpt-test";
    comment.baseUrl = "http://127.0.0.1:9";
    comment.localDate = "2026-03-04";
    comment.maxCallsPerDay = 5;

    const struct {
        const char* name;
        std::function<Result<Json>()> run;
        std::string answer; // the start of the error text, or the JSON answer
    } cases[] = {
        {"saving a key",
         [&] { return save_ai_api_key(AiProviderId::Custom, "sk-never-stored", context); },
         "Could not protect the API key: " + why},
        {"the status of a stored key",
         [&] { return get_ai_key_status(AiProviderId::OpenAi, context); }, why},
        {"testing the connection",
         [&] {
             return test_ai_connection(AiProviderId::OpenAi, "gpt-test", "http://127.0.0.1:9",
                                       std::nullopt, context);
         },
         why},
        {"an AI comment", [&] { return generate_activity_comment(comment, context); }, why},
        // Neither needs the key store: there is nothing to unprotect.
        {"the status without a stored key",
         [&] { return get_ai_key_status(AiProviderId::Groq, context); },
         R"({"hasKey":false,"maskedTail":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = c.run();
        const std::string got = answer ? answer.value().dump() : answer.error();
        EXPECT_EQ(got.rfind(c.answer, 0), 0u) << got;
    }
    auto stillThere = readWholeFile(scratch / "data" / "ai-secrets.json");
    ASSERT_TRUE(stillThere);
    EXPECT_EQ(stillThere.value(), stored);
    // The failed comment gave its daily call back.
    EXPECT_EQ(DailyUsage(scratch / "data").count("2026-03-04").value(), 0u);

    EXPECT_EQ(clear_ai_key(AiProviderId::OpenAi, context).value().dump(),
              R"({"hasKey":false,"maskedTail":null})");
}

// Runs inside with_secret_service.sh, which provides a private, unlocked Secret Service.
TEST(LinuxSecretService, ReachedThroughTheKeyStoreModule) {
    if (qgetenv("TIKO_TEST_SECRET_SERVICE") != "1") {
        GTEST_SKIP() << "needs the private Secret Service of with_secret_service.sh";
    }
    test::ScratchDir local;
    OnDemandSecretProtector protector(kBuiltModules, local.path());
    const auto sealed = protector.protect("sk-module-keyring");
    ASSERT_TRUE(sealed) << sealed.error();
    EXPECT_EQ(sealed.value().rfind("tiko-protected:v1:secret-service:", 0), 0u);
    EXPECT_EQ(protector.unprotect(sealed.value()), "sk-module-keyring");
    EXPECT_FALSE(fs::exists(local / "ai-key-store.key"));
    // The master key is the service's, not the module's: the program's own code finds it.
    EXPECT_EQ(LinuxSecretProtector(local / "elsewhere").unprotect(sealed.value()),
              "sk-module-keyring");
}

} // namespace
} // namespace tiko::ai
