#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ai {

// The order is the order of the wire enumeration.
enum class AiProviderId { Gemini, Groq, OpenRouter, OpenAi, Anthropic, Ollama, Custom };
enum class AiPersona { Mix, Funny, Sad, Extraordinary, Caring };
enum class CommentMood { Funny, Sad, Extraordinary };

std::string_view providerName(AiProviderId id);
std::optional<AiProviderId> parseProviderId(std::string_view text);
// "unknown variant `x`, expected one of `gemini`, ..." for a text that names no provider.
std::string unknownProviderReason(std::string_view text);

std::string_view personaName(AiPersona persona);
std::optional<AiPersona> parsePersona(std::string_view text);
std::string unknownPersonaReason(std::string_view text);

std::string_view moodName(CommentMood mood);
std::optional<CommentMood> parseMood(std::string_view text);

// What the companion page asks a comment for. Only the fields the host reads are kept.
struct ActivityCommentRequest {
    AiProviderId provider = AiProviderId::Gemini;
    std::string model;
    std::string baseUrl;
    std::optional<std::uint32_t> maxTokens;
    std::optional<std::uint32_t> maxCallsPerDay;
    std::optional<std::string> localDate;
    std::optional<bool> enforceDailyLimit;
    std::string avatarName;
    AiPersona persona = AiPersona::Mix;
    std::string category;
    std::string appName;
    std::optional<std::string> sanitizedTitle;
    std::uint32_t streakMinutes = 0;
    std::string timeOfDay;
    std::vector<std::string> recentMessages;
    std::vector<std::string> availablePoses;
};

} // namespace tiko::ai
