#pragma once

#include "host/ai/ai_types.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tiko::ai {

struct ProviderRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    nlohmann::json body;
    // The key this request carries, so that no error text built from the exchange repeats it.
    std::optional<std::string> secret;
};

struct ProviderReply {
    std::string text;
    std::optional<std::string> model;
};

struct ProviderError {
    std::string code; // "missing_key", "unauthorized", "rate_limited", "token_limit", ...
    std::string message;

    std::string toString() const { return code + ": " + message; }
};

template <typename T>
using ProviderResult = std::variant<T, ProviderError>;

// Default model of each provider; empty for "custom", which has none.
std::string_view defaultModel(AiProviderId provider);

ProviderResult<ProviderRequest>
build_provider_request(AiProviderId provider, const std::string& model, const std::string& baseUrl,
                       std::uint32_t maxTokens, const std::optional<std::string>& key,
                       const std::string& systemPrompt, const std::string& userPrompt);

// Maps one HTTP answer (status and body text) to the reply text or a coded error.
ProviderResult<ProviderReply> readProviderAnswer(AiProviderId provider, int status,
                                                 const std::string& body, std::uint32_t maxTokens);

// Replaces every occurrence of the secret in a text by a mask.
std::string scrubSecret(std::string text, const std::optional<std::string>& secret);

} // namespace tiko::ai
