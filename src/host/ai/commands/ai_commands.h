#pragma once

#include "base/result.h"
#include "host/ai/ai_types.h"
#include "host/ai/keys/secret_protector.h"
#include "host/ai/providers/provider_client.h"
#include "host/commands/command_args.h"
#include "host/logging/logger.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Bodies of the AI host commands. None of them touches the UI, and all of them are safe to run
// on a worker thread: the usage file is guarded across processes, the key store per process,
// and the network calls run their own event loop. They log only what no answer tells: a daily
// count that could not be kept.
namespace tiko::ai {

using Json = host::Json;

struct AiCommandContext {
    // The application data folder, holding "ai-usage.json" and "ai-secrets.json". When it
    // could not be resolved, the failure text of the resolution.
    Result<std::filesystem::path> appDataDir;
    SecretProtector* protector = nullptr;
    ProviderCallOptions network; // the time-out and, in tests, extra trusted CAs
    log::Logger* logger = nullptr;
};

// Argument readers for the dispatcher; they throw host::ArgumentError with the standard texts.
ActivityCommentRequest readActivityCommentRequest(const host::CommandArgs& args);
AiProviderId readProvider(const host::CommandArgs& args);

// Budget handed to the provider: clamped to 128..8192, 1500 when absent.
std::uint32_t clampMaxTokens(std::optional<std::uint32_t> maxTokens);

// Network-bound: run off the main thread.
Result<Json> generate_activity_comment(const ActivityCommentRequest& request,
                                       const AiCommandContext& context);
Result<Json> test_ai_connection(AiProviderId provider, const std::string& model,
                                const std::string& baseUrl, std::optional<std::uint32_t> maxTokens,
                                const AiCommandContext& context);

// Local files only: answer at once.
Result<Json> get_ai_daily_usage(const std::string& localDate, const AiCommandContext& context);

// The key store may wait on the system keyring up to its time limit: run off the main thread.
Result<Json> save_ai_api_key(AiProviderId provider, const std::string& apiKey,
                             const AiCommandContext& context);
Result<Json> get_ai_key_status(AiProviderId provider, const AiCommandContext& context);
Result<Json> clear_ai_key(AiProviderId provider, const AiCommandContext& context);

} // namespace tiko::ai
