/*
 * Translates between the enumerations and their names in text through one array of names for each
 * enumeration. The numeric value of an enumerator is its index in the array, so the same array
 * serves both directions and the error text. Array and enumeration must therefore keep the same
 * order and length.
 */
#include "ai_types.h"

#include <array>

namespace tiko::ai {

namespace {

constexpr std::array<std::string_view, 7> kProviders = {
    "gemini", "groq", "openrouter", "openai", "anthropic", "ollama", "custom"};
constexpr std::array<std::string_view, 5> kPersonas = {"mix", "funny", "sad", "extraordinary",
                                                       "caring"};
// Indexes differ from kPersonas: "sad" is 1 here and 2 there, so a mood must not be cast to a
// persona.
constexpr std::array<std::string_view, 3> kMoods = {"funny", "sad", "extraordinary"};

// Compares exactly, case included: "groq" is found at index 1 and gives Groq, while "Groq" gives
// nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> findName(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

template <std::size_t N>
std::string unknownVariant(const std::array<std::string_view, N>& names, std::string_view text) {
    std::string out = "unknown variant `" + std::string(text) + "`, expected one of ";
    for (std::size_t i = 0; i < N; ++i) {
        out += (i == 0 ? "`" : ", `") + std::string(names[i]) + "`";
    }
    return out;
}

} // namespace

// There is no bounds check, so `id` must be a declared enumerator. The view points at a literal
// and stays valid.
std::string_view providerName(AiProviderId id) {
    return kProviders[static_cast<std::size_t>(id)];
}

std::optional<AiProviderId> parseProviderId(std::string_view text) {
    return findName<AiProviderId>(kProviders, text);
}

std::string unknownProviderReason(std::string_view text) {
    return unknownVariant(kProviders, text);
}

std::string_view personaName(AiPersona persona) {
    return kPersonas[static_cast<std::size_t>(persona)];
}

std::optional<AiPersona> parsePersona(std::string_view text) {
    return findName<AiPersona>(kPersonas, text);
}

std::string unknownPersonaReason(std::string_view text) {
    return unknownVariant(kPersonas, text);
}

std::string_view moodName(CommentMood mood) {
    return kMoods[static_cast<std::size_t>(mood)];
}

std::optional<CommentMood> parseMood(std::string_view text) {
    return findName<CommentMood>(kMoods, text);
}

} // namespace tiko::ai
