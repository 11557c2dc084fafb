#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::settings_ai {

enum class AiProvider { Gemini, Groq, OpenRouter, OpenAi, Anthropic, Ollama, Custom };
enum class AiPersona { Mix, Funny, Sad, Extraordinary, Caring };
enum class RuleTrigger { OpenedNow, LongFocus, PlayingMedia, Closed, Any };
enum class MatchType { App, Category };
enum class RuleAction { Pose, Hide };

// One value of a choice: the text it is stored or sent as, and the label it is offered with.
template <typename E>
struct Named {
    E value;
    std::string_view name;
    std::string_view label;
};

// Every value of an enum, in the order offered.
template <typename E>
std::span<const Named<E>> table();
template <>
std::span<const Named<AiProvider>> table<AiProvider>();
template <>
std::span<const Named<AiPersona>> table<AiPersona>();
template <>
std::span<const Named<RuleTrigger>> table<RuleTrigger>();
template <>
std::span<const Named<MatchType>> table<MatchType>();
template <>
std::span<const Named<RuleAction>> table<RuleAction>();

// Every value is in its table.
template <typename E>
const Named<E>& entryOf(E value) {
    for (const auto& entry : table<E>()) {
        if (entry.value == value) {
            return entry;
        }
    }
    return table<E>().front();
}

template <typename E>
std::string_view nameOf(E value) {
    return entryOf(value).name;
}

template <typename E>
std::string_view labelOf(E value) {
    return entryOf(value).label;
}

template <typename E>
std::optional<E> fromName(std::string_view text) {
    for (const auto& entry : table<E>()) {
        if (entry.name == text) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// What choosing a provider puts into `ai.model` and `ai.baseUrl`.
struct ProviderPreset {
    std::string_view model;
    std::string_view baseUrl;
};

inline constexpr std::string_view kOllamaEndpoint = "http://127.0.0.1:11434";

ProviderPreset presetOf(AiProvider provider);
// "ollama" and "custom": their own endpoint, and a key is optional.
bool isSelfHosted(AiProvider provider);

// A pose a rule can play: its animation name and its label.
struct PoseChoice {
    std::string pose;
    std::string label;
    bool operator==(const PoseChoice&) const = default;
};

// The standard poses, then the custom pose catalogue as "{label} (Custom)".
const std::vector<PoseChoice>& poseChoices();

} // namespace tiko::ui::settings_ai
