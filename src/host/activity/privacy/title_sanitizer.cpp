#include "title_sanitizer.h"

#include "base/unicode/text_fold.h"
#include "base/unicode/unicode_text.h"
#include "number_redaction.h"
#include "personal_text.h"
#include "secret_redaction.h"

#include <vector>

namespace tiko::activity {

namespace {

constexpr std::size_t kMaxTitleChars = 120;

// Joining the result with single spaces restores the text: two spaces in a row yield an empty
// word, and empty text yields one.
std::vector<std::string> splitSpaces(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const auto space = text.find(' ', start);
        words.push_back(text.substr(start, space - start));
        if (space == std::string::npos) {
            return words;
        }
        start = space + 1;
    }
}

// "Authorization:Bearer" and "Authorization:Basic" written without a space mark the next word
// as "Bearer" alone does; "Basic" marks it only after "Authorization:".
bool introducesCredential(const std::string& word, const std::string& previous) {
    const std::string lower = text::asciiLower(word);
    if (lower == "bearer" || text::endsWith(lower, ":bearer") || text::endsWith(lower, "=bearer")) {
        return true;
    }
    return text::endsWith(lower, "authorization:basic") ||
           (lower == "basic" && text::endsWith(text::asciiLower(previous), "authorization:"));
}

std::string redactBearerTokens(const std::string& text) {
    std::vector<std::string> words = splitSpaces(text);
    bool redactNext = false;
    std::string previous;
    for (auto& word : words) {
        if (redactNext) {
            word = "[redacted]";
            redactNext = false;
        } else if (introducesCredential(word, previous)) {
            redactNext = true;
        }
        previous = word;
    }
    return text::joinWords(words);
}

// A "#" fragment is dropped like a query: sign-in pages hand tokens over in it
// ("callback#access_token=...").
std::string dropQueriesAndFragments(const std::string& input) {
    const std::u32string s = text::decodeUtf8(input);
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The mark needs text on both sides, so "C# notes", "Why? Because" and "#1 hit" stay,
        // while "page?id=7 - App" becomes "page - App".
        const bool startsQuery = (s[i] == U'?' || s[i] == U'#') && i > 0 &&
                                 !text::isWhiteSpace(s[i - 1]) && i + 1 < s.size() &&
                                 !text::isWhiteSpace(s[i + 1]);
        if (!startsQuery) {
            out.push_back(s[i]);
            continue;
        }
        while (i + 1 < s.size() && !text::isWhiteSpace(s[i + 1])) {
            ++i;
        }
    }
    return text::encodeUtf8(out);
}

std::string redactSecrets(const std::string& text) {
    std::vector<std::string> words = splitSpaces(text);
    for (auto& word : words) {
        word = redactSecretsInWord(word);
    }
    return text::joinWords(words);
}

bool looksLikeEmail(std::string_view core) {
    const auto at = core.find('@');
    if (at == std::string_view::npos || at == 0) {
        return false;
    }
    const std::string_view domain = core.substr(at + 1);
    return !domain.empty() && domain.find('@') == std::string_view::npos &&
           domain.find('.') != std::string_view::npos && domain.front() != '.' &&
           core.back() != '.';
}

std::string redactEmails(const std::string& text) {
    static constexpr std::string_view kPunctuation = "(),;<>";
    std::vector<std::string> words = splitSpaces(text);
    for (auto& word : words) {
        const auto first = word.find_first_not_of(kPunctuation);
        if (first == std::string::npos) {
            continue;
        }
        const auto last = word.find_last_not_of(kPunctuation);
        if (looksLikeEmail(std::string_view(word).substr(first, last - first + 1))) {
            word = "[redacted-email]";
        }
    }
    return text::joinWords(words);
}

} // namespace

std::string sanitizeTitle(std::string_view title) {
    // Controls and invisible characters go first, so that a zero-width space cannot hide a key
    // from the passes below and no escape sequence reaches the prompt.
    std::string text = text::collapseWhiteSpace(text::withoutControlCharacters(title));
    text = redactPrivateKeyBlocks(text);
    text = redactBearerTokens(text);
    text = dropQueriesAndFragments(text);
    text = redactSecrets(text);
    text = redactCommandLinePasswords(text);
    text = redactPersonalNumbers(text);
    text = removeUserNames(text);
    text = redactEmails(text);
    text = text::trimWhiteSpace(text);
    if (text::codePointCount(text) > kMaxTitleChars) {
        return text::firstCodePoints(text, kMaxTitleChars - 1) + "\u2026";
    }
    return text;
}

} // namespace tiko::activity
