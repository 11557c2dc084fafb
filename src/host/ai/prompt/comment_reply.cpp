#include "comment_reply.h"

#include "base/unicode/text_fold.h"
#include "base/unicode/unicode_text.h"
#include "host/ai/prompt/comment_prompts.h"

#include <nlohmann/json.hpp>

namespace tiko::ai {

namespace {

constexpr std::size_t kMaxWords = 10;
constexpr std::size_t kMaxChars = 60;
constexpr const char* kEllipsis = "\u2026";

struct RawComment {
    std::optional<std::string> mood;
    std::optional<std::string> message;
    std::optional<std::string> pose;
};

// A member that is missing or null is absent. A message of another type makes the object
// unreadable; a mistyped mood or pose is only ignored, so that a usable message is not lost to
// a harmless slip of the model.
std::optional<RawComment> readRawComment(const std::string& span) {
    // The last argument turns exceptions off, so bad JSON yields a discarded value instead of a
    // throw.
    const auto doc = nlohmann::json::parse(span, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::nullopt;
    }
    RawComment raw;
    if (const auto it = doc.find("message"); it != doc.end() && !it->is_null()) {
        if (!it->is_string()) {
            return std::nullopt;
        }
        raw.message = it->get<std::string>();
    }
    if (const auto it = doc.find("mood"); it != doc.end() && it->is_string()) {
        raw.mood = it->get<std::string>();
    }
    if (const auto it = doc.find("pose"); it != doc.end() && it->is_string()) {
        raw.pose = it->get<std::string>();
    }
    return raw;
}

// Drops the rest of the opening fence line too, so a language tag goes with it. Without a line
// break only the three backticks are removed, and findJsonSpan later skips a tag left in front of
// the brace. The closing fence may be missing.
std::string stripCodeFence(std::string text) {
    if (!text::startsWith(text, "```")) {
        return text;
    }
    text.erase(0, 3);
    if (const auto nl = text.find('\n'); nl != std::string::npos) {
        text.erase(0, nl + 1);
    }
    text = text::trimWhiteSpace(text);
    if (text::endsWith(text, "```")) {
        text.erase(text.size() - 3);
        text = text::trimWhiteSpace(text);
    }
    return text;
}

// Spans the first opening brace to the last closing one, which keeps nested objects whole: `Sure:
// {"a":{}} ok` gives `{"a":{}}`. Stray braces in the chatter widen the span, and it then fails to
// parse.
std::optional<std::string> findJsonSpan(const std::string& text) {
    const auto open = text.find('{');
    if (open == std::string::npos) {
        return std::nullopt;
    }
    const auto close = text.rfind('}');
    if (close == std::string::npos || close < open) {
        return std::nullopt;
    }
    return text.substr(open, close - open + 1);
}

// Quotes and the spaces between them come off the ends together, so that `" "Hi"` leaves Hi
// rather than "Hi. The text has single ASCII spaces only.
std::string stripQuotes(const std::string& text) {
    const auto first = text.find_first_not_of("\" ");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of("\" ") - first + 1);
}

} // namespace

std::string clean_comment_message(const std::string& input) {
    // A model's reply is outside text like any other: escapes and bidi overrides in it would
    // show as boxes in the bubble or turn a word around.
    std::string text = stripQuotes(text::collapseWhiteSpace(text::withoutControlCharacters(input)));
    std::vector<std::string> words = text::splitWhiteSpace(text);
    if (words.size() > kMaxWords) {
        words.resize(kMaxWords);
        // The last word kept may end in the quote that was closed by a later one.
        text = stripQuotes(text::joinWords(words));
    }
    if (text::codePointCount(text) <= kMaxChars) {
        return text;
    }
    std::string cut = text::firstCodePoints(text, kMaxChars - 1);
    if (const auto space = cut.rfind(' '); space != std::string::npos) {
        cut.erase(space);
    }
    return text::trimWhiteSpaceEnd(cut) + kEllipsis;
}

ParsedComment parse_comment_reply(const std::string& reply, AiPersona persona,
                                  const std::vector<std::string>& availablePoses) {
    const std::string text = stripCodeFence(text::trimWhiteSpace(reply));

    if (const auto span = findJsonSpan(text)) {
        auto raw = readRawComment(*span);
        if (!raw) {
            std::string flattened = *span;
            for (char& ch : flattened) {
                if (ch == '\r' || ch == '\n') {
                    ch = ' ';
                }
            }
            raw = readRawComment(flattened);
        }
        // A model that answers in the agreed shape but says nothing has nothing to say: the
        // fallback would put the object itself in the bubble.
        if (raw && raw->message && text::trimWhiteSpace(*raw->message).empty()) {
            ParsedComment silent;
            silent.mood = defaultMood(persona);
            return silent;
        }
        if (raw && raw->message) {
            std::string message = clean_comment_message(*raw->message);
            if (!message.empty()) {
                ParsedComment parsed;
                parsed.message = std::move(message);
                parsed.mood = defaultMood(persona);
                if (raw->mood) {
                    if (const auto mood =
                            parseMood(text::toLower(text::trimWhiteSpace(*raw->mood)))) {
                        parsed.mood = *mood;
                    }
                }
                if (raw->pose && !availablePoses.empty()) {
                    const std::string wanted = text::trimWhiteSpace(*raw->pose);
                    for (const auto& id : availablePoses) {
                        if (text::equalsIgnoringAsciiCase(id, wanted)) {
                            parsed.pose = id;
                            break;
                        }
                    }
                }
                return parsed;
            }
        }
    }

    ParsedComment fallback;
    fallback.message = clean_comment_message(text);
    fallback.mood = defaultMood(persona);
    return fallback;
}

} // namespace tiko::ai
