// Kills a writer process at random moments while it rewrites the AI usage, the stored keys,
// the key file and an avatar folder over and over: every file must still read back whole,
// holding a version the writer finished or the one it was writing, and nothing it reported
// done may be lost.

#include "host/ai/keys/key_store.h"
#include "host/ai/keys/linux_secret_protector.h"
#include "host/ai/usage/daily_usage.h"
#include "host/avatars/avatar_commands.h"
#include "support/avatar_fixtures.h"
#include "support/killed_writer.h"
#include "support/manual_task_runner.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <unistd.h>

namespace tiko {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kDay = "2024-05-01";

std::string pictureOf(std::int64_t n) {
    return test::pngHeader(8, 8) + std::to_string(n);
}

// Runs one avatar command and gives its result, or nothing when it failed.
std::optional<Json> avatarCommand(const fs::path& dir, const std::string& name, const Json& args) {
    test::ManualTaskRunner tasks;
    host::CommandDispatcher dispatcher{tasks};
    avatars::registerAvatarCommands(dispatcher, {dir, nullptr});
    std::optional<Json> answer;
    dispatcher.invoke(name, args, [&answer](host::CommandResult r) {
        if (r.ok()) {
            answer = r.value();
        }
    });
    tasks.drain();
    return answer;
}

// One more call counted on the day, as a comment request does.
bool countCall(ai::DailyUsage& usage) {
    return usage.reserve(kDay, 0).outcome == ai::DailyUsage::Reservation::Outcome::Granted;
}

// Round n writes n everywhere (one more call counted), then reports n as done.
[[noreturn]] void rewriteForever(const fs::path& dir, std::int64_t first, int doneFd) {
    ai::DailyUsage usage(dir);
    ai::LinuxSecretProtector protector(dir, false);
    ai::KeyStore keys(dir, protector);
    for (std::int64_t n = first;; ++n) {
        const std::string tag = std::to_string(n);
        const bool ok = countCall(usage) && keys.save(ai::AiProviderId::Groq, "key-" + tag) &&
                        ai::LinuxSecretProtector(dir / "keys" / tag, false).protect("x") &&
                        avatarCommand(dir, "save_user_avatar",
                                      {{"id", "kid"},
                                       {"manifest", Json{{"n", n}}.dump()},
                                       {"images",
                                        {{{"slot", "idle"},
                                          {"extension", "png"},
                                          {"data", test::base64(pictureOf(n))}}}}})
                            .has_value();
        if (!ok) {
            _exit(4);
        }
        test::reportRoundDone(doneFd, n);
    }
}

struct Versions {
    std::int64_t usageCount = 0;
    std::int64_t secret = -1; // the n of the stored key; -1: none
    std::int64_t avatar = -1; // the n of the avatar; -1: none
};

// Reads everything back as the program would, failing the test on anything torn.
Versions readBack(const fs::path& dir) {
    Versions v;
    if (fs::exists(dir / "ai-usage.json")) {
        const Json doc = Json::parse(test::treeOf(dir)["ai-usage.json"], nullptr, false);
        EXPECT_TRUE(doc.is_object() && doc.value("date", "") == kDay) << doc.dump();
        v.usageCount = ai::DailyUsage(dir).count(kDay).value();
    }

    ai::LinuxSecretProtector protector(dir, false);
    const auto key = ai::KeyStore(dir, protector).readKey(ai::AiProviderId::Groq);
    EXPECT_TRUE(key.ok()) << key.error();
    EXPECT_FALSE(fs::exists(dir / "ai-secrets.json.broken"));
    if (key.ok() && key.value()) {
        EXPECT_TRUE(key.value()->starts_with("key-")) << *key.value();
        v.secret = std::stoll(key.value()->substr(4));
    }

    const std::regex wholeKey("[A-Za-z0-9+/]{43}=\n");
    if (fs::exists(dir / "keys")) {
        for (const auto& folder : fs::directory_iterator(dir / "keys")) {
            const auto files = test::treeOf(folder.path());
            if (const auto it = files.find("ai-key-store.key"); it != files.end()) {
                EXPECT_TRUE(std::regex_match(it->second, wholeKey)) << folder.path();
            }
        }
    }

    const auto listed = avatarCommand(dir, "list_user_avatars", Json::object());
    EXPECT_TRUE(listed.has_value());
    if (listed && !listed->empty()) {
        EXPECT_EQ(listed->size(), 1u) << listed->dump();
        const Json& entry = listed->at(0);
        EXPECT_EQ(entry.at("id"), "kid");
        v.avatar = Json::parse(entry.at("manifest").get<std::string>()).at("n");
        const std::map<std::string, std::string> whole = {
            {"character.json", Json{{"n", v.avatar}}.dump()}, {"idle.png", pictureOf(v.avatar)}};
        EXPECT_EQ(test::treeOf(dir / "avatars" / "kid"), whole);
    }
    return v;
}

void expectFinishedOrNext(std::int64_t value, std::int64_t old, std::int64_t first,
                          std::int64_t lastDone, const char* what) {
    if (lastDone >= first) {
        EXPECT_TRUE(value == lastDone || value == lastDone + 1) << what << " " << value;
    } else {
        EXPECT_TRUE(value == old || value == first) << what << " " << value;
    }
}

TEST(KillDuringFileWrites, EveryFileReadsBackWholeAfterEachKill) {
    test::ScratchDir dir;
    // Written here first: every writer is forked from a process that has made temporary names.
    ai::DailyUsage usage(dir.path());
    ASSERT_TRUE(countCall(usage));
    Versions before = readBack(dir.path());
    std::mt19937 rng(11);
    std::int64_t first = 1;
    for (int round = 0; round < 30; ++round) {
        const auto writer =
            test::killWriterAfter(std::chrono::microseconds(1000 + rng() % 30000), first - 1,
                                  [&](int doneFd) { rewriteForever(dir.path(), first, doneFd); });
        ASSERT_EQ(writer.error, "");
        const std::int64_t lastDone = writer.lastDone;

        const Versions after = readBack(dir.path());
        const std::int64_t done = lastDone - first + 1;
        EXPECT_TRUE(after.usageCount == before.usageCount + done ||
                    after.usageCount == before.usageCount + done + 1)
            << "usage " << after.usageCount << " after " << before.usageCount;
        expectFinishedOrNext(after.secret, before.secret, first, lastDone, "secret");
        expectFinishedOrNext(after.avatar, before.avatar, first, lastDone, "avatar");
        if (::testing::Test::HasFailure()) {
            FAIL() << "round " << round;
        }
        before = after;
        first = lastDone + 2; // fresh values, never reused
    }
}

} // namespace
} // namespace tiko
