/*
 * Holds the fixed choices of the AI settings: constant tables that pair enum values with their
 * stored text and label, the model and address a provider starts with, and the poses a rule can
 * play. The table() specialisations hand the arrays out as spans, and the lookup templates in the
 * header search them from value to text and from text to value. Changing a stored text therefore
 * makes settings saved with the old one stop matching.
 */
#include "ai_choices.h"

#include "ui/shared/characters/pose_catalogue.h"

#include <array>

namespace tiko::ui::settings_ai {

namespace {

// The size has to match the rows. With 8 and only seven rows, the last would be zero-filled,
// holding the value Gemini and an empty name, and fromName("") would return Gemini instead of
// nothing.
constexpr std::array<Named<AiProvider>, 7> kProviders = {{
    {AiProvider::Gemini, "gemini", "Google Gemini (Free tier)"},
    {AiProvider::Groq, "groq", "Groq (Free tier)"},
    {AiProvider::OpenRouter, "openrouter", "OpenRouter"},
    {AiProvider::OpenAi, "openai", "OpenAI"},
    {AiProvider::Anthropic, "anthropic", "Anthropic"},
    {AiProvider::Ollama, "ollama", "Ollama (Local)"},
    {AiProvider::Custom, "custom", "Custom OpenAI-compatible"},
}};

constexpr std::array<Named<AiPersona>, 5> kPersonas = {{
    {AiPersona::Mix, "mix", "Surprise Mix (funny / sad / extraordinary)"},
    {AiPersona::Funny, "funny", "Playful / Funny"},
    {AiPersona::Sad, "sad", "Dramatic / Sad"},
    {AiPersona::Extraordinary, "extraordinary", "Poetic / Extraordinary"},
    {AiPersona::Caring, "caring", "Caring"},
}};

constexpr std::array<Named<RuleTrigger>, 5> kTriggers = {{
    {RuleTrigger::OpenedNow, "opened-now", "Opened now"},
    {RuleTrigger::LongFocus, "long-focus", "Long focus"},
    {RuleTrigger::PlayingMedia, "playing-media", "Playing media"},
    {RuleTrigger::Closed, "closed", "Closed"},
    {RuleTrigger::Any, "any", "Any"},
}};

constexpr std::array<Named<MatchType>, 2> kMatchTypes = {{
    {MatchType::App, "app", "Application"},
    {MatchType::Category, "category", "Category"},
}};

constexpr std::array<Named<RuleAction>, 2> kActions = {{
    {RuleAction::Pose, "pose", "Play pose"},
    {RuleAction::Hide, "hide", "Stay off-screen"},
}};

} // namespace

template <>
std::span<const Named<AiProvider>> table<AiProvider>() {
    // The span only refers to the array, which has static storage, so it stays valid after the
    // call.
    return kProviders;
}
template <>
std::span<const Named<AiPersona>> table<AiPersona>() {
    return kPersonas;
}
template <>
std::span<const Named<RuleTrigger>> table<RuleTrigger>() {
    return kTriggers;
}
template <>
std::span<const Named<MatchType>> table<MatchType>() {
    return kMatchTypes;
}
template <>
std::span<const Named<RuleAction>> table<RuleAction>() {
    return kActions;
}

ProviderPreset presetOf(AiProvider provider) {
    switch (provider) {
    case AiProvider::Gemini:
        return {"gemini-2.5-flash", ""};
    case AiProvider::Groq:
        return {"llama-3.3-70b-versatile", ""};
    case AiProvider::OpenRouter:
        return {"openrouter/free", ""};
    case AiProvider::OpenAi:
        return {"gpt-4o-mini", ""};
    case AiProvider::Anthropic:
        return {"claude-3-5-haiku-latest", ""};
    case AiProvider::Ollama:
        return {"llama3.2", kOllamaEndpoint};
    case AiProvider::Custom:
        return {"", ""};
    }
    // Reached only by a value outside the enumerators; without a default case, a compiler can warn
    // when a new provider is missing above.
    return {};
}

bool isSelfHosted(AiProvider provider) {
    return provider == AiProvider::Ollama || provider == AiProvider::Custom;
}

const std::vector<PoseChoice>& poseChoices() {
    // Built on the first call and then kept: a catalogue change after that does not show up here.
    static const std::vector<PoseChoice> choices = [] {
        std::vector<PoseChoice> out = {{"happy", "Happy"}, {"surprised", "Surprised"},
                                       {"wave", "Wave"},   {"drink", "Drink"},
                                       {"sleep", "Sleep"}, {"jump", "Jump"}};
        for (const auto& pose : poseCatalogue()) {
            out.push_back({pose.id, pose.label + " (Custom)"});
        }
        return out;
    }();
    return choices;
}

} // namespace tiko::ui::settings_ai
