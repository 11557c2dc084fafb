#include "secret_redaction.h"

#include "host/activity/unicode/unicode_text.h"

#include <array>
#include <limits>

namespace tiko::activity {

namespace {

constexpr std::string_view kRedacted = "[redacted]";

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isUpperOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isWordChar(char c) {
    return isLetterOrDigit(c) || c == '_';
}
// The base64url alphabet, which is also what the keys below are written in.
bool isTokenChar(char c) {
    return isLetterOrDigit(c) || c == '_' || c == '-';
}

// A key is its prefix followed by a run of body characters whose length lies in [min, max],
// and no letter or digit right after it.
struct KeyShape {
    std::string_view prefix;
    bool (*bodyChar)(char);
    std::size_t minBody;
    std::size_t maxBody = std::numeric_limits<std::size_t>::max();
};

constexpr std::size_t kMinKeyBody = 20;
constexpr std::size_t kMinSlackBody = 10;

const std::array<KeyShape, 16> kKeyShapes = {{
    {"sk-", isTokenChar, kMinKeyBody}, // OpenAI, Anthropic, OpenRouter
    {"gsk_", isLetterOrDigit, kMinKeyBody},
    {"AIza", isTokenChar, kMinKeyBody},
    {"ghp_", isLetterOrDigit, kMinKeyBody},
    {"gho_", isLetterOrDigit, kMinKeyBody},
    {"ghs_", isLetterOrDigit, kMinKeyBody},
    {"ghu_", isLetterOrDigit, kMinKeyBody},
    {"ghr_", isLetterOrDigit, kMinKeyBody},
    {"github_pat_", isWordChar, kMinKeyBody},
    {"xoxa-", isTokenChar, kMinSlackBody},
    {"xoxb-", isTokenChar, kMinSlackBody},
    {"xoxe-", isTokenChar, kMinSlackBody},
    {"xoxp-", isTokenChar, kMinSlackBody},
    {"xoxr-", isTokenChar, kMinSlackBody},
    {"xoxs-", isTokenChar, kMinSlackBody},
    {"AKIA", isUpperOrDigit, 16, 16}, // AWS access key id
}};

// "eyJ" is how base64 of a JSON object starts; shorter runs are too little to be a token.
constexpr std::string_view kJwtStart = "eyJ";
constexpr std::size_t kMinJwtSegment = 10;

constexpr std::array<std::string_view, 4> kSecretKeys = {
    "password=", "passwd=", "token=", "secret="};

std::size_t runEnd(std::string_view s, std::size_t from, bool (*allowed)(char)) {
    while (from < s.size() && allowed(s[from])) {
        ++from;
    }
    return from;
}

// Length of the key starting at `at`, or 0.
std::size_t keyLength(std::string_view s, std::size_t at) {
    for (const auto& shape : kKeyShapes) {
        if (s.substr(at, shape.prefix.size()) != shape.prefix) {
            continue;
        }
        const std::size_t bodyStart = at + shape.prefix.size();
        const std::size_t end = runEnd(s, bodyStart, shape.bodyChar);
        const std::size_t body = end - bodyStart;
        if (body >= shape.minBody && body <= shape.maxBody &&
            (end == s.size() || !isLetterOrDigit(s[end]))) {
            return end - at;
        }
    }
    return 0;
}

// Length of the JSON Web Token (its header alone, or any number of dot-joined parts) at `at`.
std::size_t jwtLength(std::string_view s, std::size_t at) {
    if (s.substr(at, kJwtStart.size()) != kJwtStart) {
        return 0;
    }
    std::size_t end = runEnd(s, at, isTokenChar);
    if (end - at < kMinJwtSegment) {
        return 0;
    }
    while (end + 1 < s.size() && s[end] == '.' && isTokenChar(s[end + 1])) {
        end = runEnd(s, end + 1, isTokenChar);
    }
    return end - at;
}

std::string redactTokens(std::string_view word) {
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        // Only where a token can begin: "task-..." holds no "sk-" key.
        const bool boundary = i == 0 || !isTokenChar(word[i - 1]);
        std::size_t length = 0;
        if (boundary) {
            length = jwtLength(word, i);
            if (length == 0) {
                length = keyLength(word, i);
            }
        }
        if (length > 0) {
            out += kRedacted;
            i += length;
        } else {
            out += word[i++];
        }
    }
    return out;
}

} // namespace

std::string redactSecretsInWord(std::string_view word) {
    const std::string lower = text::asciiLower(word);
    std::size_t valueStart = std::string::npos;
    for (const auto key : kSecretKeys) {
        const auto at = lower.find(key);
        if (at != std::string::npos && at + key.size() < valueStart) {
            valueStart = at + key.size();
        }
    }
    if (valueStart == std::string::npos || valueStart == word.size()) {
        return redactTokens(word);
    }
    return redactTokens(word.substr(0, valueStart)) + std::string(kRedacted);
}

} // namespace tiko::activity
