#include "secret_redaction.h"

#include "base/unicode/unicode_text.h"

#include <array>
#include <cmath>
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

const std::array<KeyShape, 26> kKeyShapes = {{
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
    {"AKIA", isUpperOrDigit, 16, 16},           // AWS access key id
    {"ASIA", isUpperOrDigit, 16, 16},           // AWS temporary access key id
    {"sk_live_", isLetterOrDigit, kMinKeyBody}, // Stripe secret and restricted keys
    {"rk_live_", isLetterOrDigit, kMinKeyBody},
    {"sk_test_", isLetterOrDigit, kMinKeyBody},
    {"rk_test_", isLetterOrDigit, kMinKeyBody},
    {"whsec_", isLetterOrDigit, kMinKeyBody}, // Stripe webhook signing secret
    {"glpat-", isTokenChar, kMinKeyBody},     // GitLab personal access token
    {"npm_", isLetterOrDigit, 36, 36},
    {"xapp-", isTokenChar, kMinSlackBody}, // Slack app-level token
    {"hf_", isLetterOrDigit, 30},          // Hugging Face
}};

// "eyJ" is how base64 of a JSON object starts; shorter runs are too little to be a token.
constexpr std::string_view kJwtStart = "eyJ";
constexpr std::size_t kMinJwtSegment = 10;

constexpr std::array<std::string_view, 10> kSecretKeys = {
    "password=", "passwd=", "token=",       "secret=", "secret_access_key=",
    "api_key=",  "apikey=", "private_key=", "pwd=",    "access_key="};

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

// Whether a run of characters reads like a random key rather than a word, a name or a number:
// at least 20 characters of letters of both cases and digits that change kind often ("aB3x")
// and rarely form the lower-case syllables of names ("ProjectAlpha2024Report" stays), with a
// Shannon entropy of at least 3.5 bits per character. Separators inside the run ("-", "_",
// "/", "+") are skipped when looking at changes of kind.
constexpr std::size_t kMinRandomRun = 20;
constexpr double kMinRunEntropyBits = 3.5;
constexpr double kMinKindChangesPerChar = 0.35;
constexpr double kMaxSyllableShare = 0.5;

int charKind(char c) {
    if (c >= 'a' && c <= 'z') {
        return 0;
    }
    if (c >= 'A' && c <= 'Z') {
        return 1;
    }
    return c >= '0' && c <= '9' ? 2 : 3;
}

double entropyBits(std::string_view run) {
    std::array<int, 256> counts{};
    for (char c : run) {
        ++counts[static_cast<unsigned char>(c)];
    }
    double bits = 0;
    const double n = static_cast<double>(run.size());
    for (int count : counts) {
        if (count > 0) {
            const double p = count / n;
            bits -= p * std::log2(p);
        }
    }
    return bits;
}

bool looksRandom(std::string_view run) {
    if (run.size() < kMinRandomRun) {
        return false;
    }
    std::array<bool, 4> seen{};
    std::size_t changes = 0;
    std::size_t letters = 0;
    int previous = -1;
    // Characters inside lower-case runs of three or more, with the capital before them.
    std::size_t syllableChars = 0;
    std::size_t lowerRun = 0;
    bool capitalBefore = false;
    auto closeLowerRun = [&] {
        if (lowerRun >= 3) {
            syllableChars += lowerRun + (capitalBefore ? 1 : 0);
        }
        lowerRun = 0;
    };
    for (char c : run) {
        const int kind = charKind(c);
        seen[static_cast<std::size_t>(kind)] = true;
        if (kind == 3) {
            closeLowerRun();
            capitalBefore = false;
            continue;
        }
        ++letters;
        if (previous >= 0 && previous != kind) {
            ++changes;
        }
        if (kind == 0) {
            if (lowerRun == 0) {
                capitalBefore = previous == 1;
            }
            ++lowerRun;
        } else {
            closeLowerRun();
        }
        previous = kind;
    }
    closeLowerRun();
    if (!seen[0] || !seen[1] || !seen[2] || letters < kMinRandomRun) {
        return false;
    }
    const double n = static_cast<double>(letters);
    return static_cast<double>(changes) / (n - 1) >= kMinKindChangesPerChar &&
           static_cast<double>(syllableChars) / n < kMaxSyllableShare &&
           entropyBits(run) >= kMinRunEntropyBits;
}

bool isRunChar(char c) {
    return isTokenChar(c) || c == '+' || c == '=';
}
// AWS secret access keys are 40 characters of base64, which has "/" and "+".
bool isAwsSecretChar(char c) {
    return isLetterOrDigit(c) || c == '/' || c == '+';
}
constexpr std::size_t kAwsSecretLength = 40;

// Redacts runs that look random; a run of exactly 40 base64 characters is read as one even
// with "/" in it, which other runs split at so that paths stay.
std::string redactRandomRuns(std::string_view word) {
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        const std::size_t awsEnd = runEnd(word, i, isAwsSecretChar);
        if ((i == 0 || !isAwsSecretChar(word[i - 1])) && awsEnd - i == kAwsSecretLength &&
            looksRandom(word.substr(i, kAwsSecretLength))) {
            out += kRedacted;
            i = awsEnd;
            continue;
        }
        const std::size_t end = runEnd(word, i, isRunChar);
        if (end == i) {
            out += word[i++];
            continue;
        }
        const std::string_view run = word.substr(i, end - i);
        out += looksRandom(run) ? kRedacted : run;
        i = end;
    }
    return out;
}

// "scheme://user:password@host" loses the user and the password.
std::string redactUrlCredentials(std::string word) {
    std::size_t from = 0;
    while (true) {
        const auto scheme = word.find("://", from);
        if (scheme == std::string::npos) {
            return word;
        }
        const std::size_t start = scheme + 3;
        const auto hostEnd = word.find_first_of("/?#", start);
        const auto at = word.rfind('@', hostEnd == std::string::npos ? word.size() : hostEnd);
        if (at != std::string::npos && at > start && word.find(':', start) < at) {
            word.replace(start, at - start, kRedacted);
            from = start + kRedacted.size() + 1;
        } else {
            from = start;
        }
    }
}

// Webhook addresses are their own secret: whoever holds one can post as the integration.
constexpr std::array<std::string_view, 4> kWebhookPaths = {
    "hooks.slack.com/services/", "hooks.slack.com/workflows/", "discord.com/api/webhooks/",
    "discordapp.com/api/webhooks/"};

std::string redactWebhooks(std::string word) {
    const std::string lower = text::asciiLower(word);
    for (const auto path : kWebhookPaths) {
        const auto at = lower.find(path);
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t start = at + path.size();
        std::size_t end = start;
        while (end < word.size() && (isTokenChar(word[end]) || word[end] == '/')) {
            ++end;
        }
        if (end > start) {
            word.replace(start, end - start, kRedacted);
        }
    }
    return word;
}

std::string redactKnownSecrets(std::string_view word) {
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

} // namespace

std::string redactSecretsInWord(std::string_view word) {
    return redactRandomRuns(redactWebhooks(redactUrlCredentials(redactKnownSecrets(word))));
}

} // namespace tiko::activity
