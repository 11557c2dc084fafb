#include "provider_request.h"

#include "base/unicode/unicode_text.h"

namespace tiko::ai {

namespace {

using nlohmann::json;

constexpr double kTemperature = 0.9;
constexpr const char* kOllamaDefaultBase = "http://127.0.0.1:11434";
constexpr const char* kQueryInBaseUrl =
    "Base URL cannot contain a query (?) or a fragment (#); give the endpoint's address alone";

#ifndef TIKO_PROJECT_PAGE_URL
#define TIKO_PROJECT_PAGE_URL "https://tiko.example.com/tiko-mer"
#endif

// The layout of an answer, as opposed to the provider that sent it: several providers share
// ChatCompletions.
enum class WireShape { GenerateContent, ChatCompletions, Messages, LocalChat };

WireShape shapeOf(AiProviderId provider) {
    switch (provider) {
    case AiProviderId::Gemini:
        return WireShape::GenerateContent;
    case AiProviderId::Anthropic:
        return WireShape::Messages;
    case AiProviderId::Ollama:
        return WireShape::LocalChat;
    default:
        return WireShape::ChatCompletions;
    }
}

ProviderError error(std::string code, std::string message) {
    return ProviderError{std::move(code), std::move(message)};
}

// A proxy, a captive portal or a misrouted base URL answers with a web page.
bool looksLikeWebPage(const std::string& body) {
    const std::string start = text::asciiLower(text::firstCodePoints(body, 2048));
    const auto first = start.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || start[first] != '<') {
        return false;
    }
    for (const char* marker : {"<!doctype html", "<html", "<head", "<body", "<title"}) {
        if (start.find(marker) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What the user reads when an answer brings no message of its own. The body itself is never
// shown: it may be a whole web page, or bytes that only a parser could describe.
std::string answerWithoutMessage(int status, const std::string& body) {
    const std::string http = " (HTTP " + std::to_string(status) + ")";
    if (looksLikeWebPage(body)) {
        return "The provider sent a web page instead of an answer" + http;
    }
    if (status >= 300 && status <= 399) {
        // The key would travel with a followed redirect, so none is followed.
        return "The provider sent the request elsewhere, which is not followed" + http;
    }
    if (status == 404) {
        return "The provider has nothing at this address; check the base URL and the model" + http;
    }
    if (status >= 500) {
        return "The provider could not answer just now" + http;
    }
    if (status >= 400) {
        return "The provider refused the request" + http;
    }
    return "The provider's answer could not be read" + http;
}

std::string stripTrailingSlashes(std::string text) {
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// The path is appended to the base, so a query or fragment in it would swallow the path
// ("/v1?key=abc" would become "/v1?key=abc/chat/completions") and a key typed there would
// travel in the address, where proxies and logs keep it.
bool hasQueryOrFragment(const std::string& base) {
    return base.find_first_of("?#") != std::string::npos;
}

bool hasWebScheme(const std::string& url) {
    const std::string lower = text::asciiLower(url);
    return text::startsWith(lower, "http://") || text::startsWith(lower, "https://");
}

// The model goes into a URL path; anything but unreserved characters is escaped.
std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so "a/b" becomes "a%2Fb" and a two-byte UTF-8 character becomes two
    // escapes. The unsigned type matters: with a signed char, bytes above 0x7F would give a
    // negative index into kHex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

// nlohmann reads a brace list of pairs that each start with a string as an object, which is how
// each message gets its form. json::array states outright that the outer list is an array.
json chatMessages(const std::string& systemPrompt, const std::string& userPrompt) {
    return json::array({{{"role", "system"}, {"content", systemPrompt}},
                        {{"role", "user"}, {"content", userPrompt}}});
}

// The contains test comes first because at() throws on a missing path. The result points into
// `doc` and is valid only as long as `doc` is.
const json* pointer(const json& doc, const char* path) {
    const json::json_pointer ptr(path);
    return doc.contains(ptr) ? &doc.at(ptr) : nullptr;
}

std::optional<std::string> stringAt(const json& doc, const char* path) {
    const json* v = pointer(doc, path);
    if (v && v->is_string()) {
        return v->get<std::string>();
    }
    return std::nullopt;
}

bool isBlank(const std::string& s) {
    return text::trimWhiteSpace(s).empty();
}

// The provider's own words about a failed request, if its body has any.
std::optional<std::string> providerMessage(const std::string& body) {
    const json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded()) {
        return std::nullopt;
    }
    // The nested form is preferred; a top-level "message" is tried only when it is missing or not
    // a string.
    auto message = stringAt(doc, "/error/message");
    if (!message && doc.is_object()) {
        message = stringAt(doc, "/message");
    }
    if (!message) {
        return std::nullopt;
    }
    // Trimming before the cut keeps leading white space from using up the 200 characters.
    std::string trimmed = text::firstCodePoints(text::trimWhiteSpace(*message), 200);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return trimmed;
}

// Finds the first visible text in the place where the given shape keeps it. Missing members and
// wrong types count as no text and never throw, so the caller can go on to ask why the answer is
// empty.
std::optional<std::string> replyText(WireShape shape, const json& doc) {
    switch (shape) {
    case WireShape::GenerateContent: {
        const json* parts = pointer(doc, "/candidates/0/content/parts");
        if (!parts || !parts->is_array())
            return std::nullopt;
        for (const auto& part : *parts) {
            if (!part.is_object())
                continue;
            // Parts flagged as thoughts are the model's reasoning and must not reach the bubble. A
            // missing or non-boolean flag counts as an ordinary part.
            if (const auto t = part.find("thought");
                t != part.end() && t->is_boolean() && t->get<bool>()) {
                continue;
            }
            if (const auto t = part.find("text");
                t != part.end() && t->is_string() && !isBlank(t->get<std::string>())) {
                return t->get<std::string>();
            }
        }
        return std::nullopt;
    }
    case WireShape::Messages: {
        const json* content = pointer(doc, "/content");
        if (!content || !content->is_array())
            return std::nullopt;
        for (const auto& item : *content) {
            if (!item.is_object())
                continue;
            const auto type = item.find("type");
            // An item with no type, or with a type that is not a string, is accepted; only a
            // string other than "text" rules it out.
            const bool counts = type == item.end() || !type->is_string() || *type == "text";
            const auto t = item.find("text");
            if (counts && t != item.end() && t->is_string() && !isBlank(t->get<std::string>())) {
                return t->get<std::string>();
            }
        }
        return std::nullopt;
    }
    case WireShape::LocalChat:
        // Blank text is returned as it is; readProviderAnswer trims it and treats it as empty.
        return stringAt(doc, "/message/content");
    case WireShape::ChatCompletions: {
        const json* choice = pointer(doc, "/choices/0");
        if (!choice || !choice->is_object())
            return std::nullopt;
        // Content may be a plain string or a list of pieces. If neither yields visible text, the
        // choice's own "text" member is tried below.
        if (const json* content = pointer(*choice, "/message/content")) {
            if (content->is_string() && !isBlank(content->get<std::string>())) {
                return content->get<std::string>();
            }
            if (content->is_array()) {
                std::vector<std::string> pieces;
                for (const auto& item : *content) {
                    if (item.is_object()) {
                        if (const auto t = item.find("text"); t != item.end() && t->is_string()) {
                            pieces.push_back(t->get<std::string>());
                        }
                    }
                }
                std::string joined = text::joinWords(pieces);
                if (!isBlank(joined))
                    return joined;
            }
        }
        if (const auto t = choice->find("text");
            t != choice->end() && t->is_string() && !isBlank(t->get<std::string>())) {
            return t->get<std::string>();
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Whether the answer says the token budget ran out. Each wire shape names this its own way.
bool cutByTokenBudget(WireShape shape, const json& doc) {
    std::optional<std::string> reason;
    switch (shape) {
    case WireShape::GenerateContent:
        reason = stringAt(doc, "/candidates/0/finishReason");
        break;
    case WireShape::Messages:
        reason = stringAt(doc, "/stop_reason");
        break;
    case WireShape::LocalChat:
        reason = stringAt(doc, "/done_reason");
        break;
    case WireShape::ChatCompletions:
        break;
    }
    // ChatCompletions always gets its reason here. The other shapes come here only when their own
    // member is missing, which covers a server that answers in the chat completions layout.
    if (!reason) {
        reason = stringAt(doc, "/choices/0/finish_reason");
    }
    return reason && (*reason == "MAX_TOKENS" || *reason == "length" || *reason == "max_tokens");
}

} // namespace

// Custom has no default and gives an empty view, which is why build_provider_request rejects a
// blank model for it. The views refer to string literals and never expire.
std::string_view defaultModel(AiProviderId provider) {
    switch (provider) {
    case AiProviderId::Gemini:
        return "gemini-2.5-flash";
    case AiProviderId::Groq:
        return "llama-3.3-70b-versatile";
    case AiProviderId::OpenRouter:
        return "openrouter/free";
    case AiProviderId::OpenAi:
        return "gpt-4o-mini";
    case AiProviderId::Anthropic:
        return "claude-3-5-haiku-latest";
    case AiProviderId::Ollama:
        return "llama3.2";
    case AiProviderId::Custom:
        break;
    }
    return "";
}

ProviderResult<ProviderRequest>
build_provider_request(AiProviderId provider, const std::string& modelIn,
                       const std::string& baseUrlIn, std::uint32_t maxTokens,
                       const std::optional<std::string>& keyIn, const std::string& systemPrompt,
                       const std::string& userPrompt) {
    std::string model = text::trimWhiteSpace(modelIn);
    if (model.empty()) {
        if (provider == AiProviderId::Custom) {
            return error("provider_error", "Model name cannot be empty");
        }
        model = std::string(defaultModel(provider));
    }

    std::optional<std::string> key;
    if (keyIn) {
        std::string trimmed = text::trimWhiteSpace(*keyIn);
        if (!trimmed.empty())
            key = std::move(trimmed);
    }
    const bool keyRequired = provider != AiProviderId::Ollama && provider != AiProviderId::Custom;
    if (keyRequired && !key) {
        return error("missing_key", "No API key is saved for this provider");
    }

    ProviderRequest req;
    switch (provider) {
    case AiProviderId::Gemini:
        req.url = "https://generativelanguage.googleapis.com/v1beta/models/" +
                  percentEncode(model) + ":generateContent";
        req.headers.emplace_back("x-goog-api-key", *key);
        req.body = {
            {"systemInstruction", {{"parts", json::array({{{"text", systemPrompt}}})}}},
            {"contents",
             json::array({{{"role", "user"}, {"parts", json::array({{{"text", userPrompt}}})}}})},
            {"generationConfig", {{"temperature", kTemperature}, {"maxOutputTokens", maxTokens}}},
        };
        req.secret = key;
        return req;
    case AiProviderId::Anthropic:
        req.url = "https://api.anthropic.com/v1/messages";
        req.headers.emplace_back("x-api-key", *key);
        req.headers.emplace_back("anthropic-version", "2023-06-01");
        req.body = {
            {"model", model},
            {"max_tokens", maxTokens},
            {"system", systemPrompt},
            {"messages", json::array({{{"role", "user"}, {"content", userPrompt}}})},
        };
        req.secret = key;
        return req;
    case AiProviderId::Ollama: {
        const std::string base = stripTrailingSlashes(text::trimWhiteSpace(baseUrlIn));
        const std::string root =
            text::trimWhiteSpace(baseUrlIn).empty() ? kOllamaDefaultBase : base;
        if (hasQueryOrFragment(base)) {
            return error("provider_error", kQueryInBaseUrl);
        }
        req.url = text::endsWith(root, "/api/chat") ? root : root + "/api/chat";
        if (!hasWebScheme(req.url)) {
            return error("provider_error", "Base URL must start with http:// or https://");
        }
        req.body = {
            {"model", model},
            {"stream", false},
            {"options", {{"temperature", kTemperature}, {"num_predict", maxTokens}}},
            {"messages", chatMessages(systemPrompt, userPrompt)},
        };
        return req; // a saved key is never sent to a local server
    }
    case AiProviderId::Custom: {
        const std::string base = stripTrailingSlashes(text::trimWhiteSpace(baseUrlIn));
        if (base.empty()) {
            return error("provider_error", "Custom provider requires a Base URL");
        }
        if (hasQueryOrFragment(base)) {
            return error("provider_error", kQueryInBaseUrl);
        }
        req.url = text::endsWith(base, "/chat/completions") ? base : base + "/chat/completions";
        if (!hasWebScheme(req.url)) {
            return error("provider_error", "Base URL must start with http:// or https://");
        }
        break;
    }
    case AiProviderId::Groq:
        req.url = "https://api.groq.com/openai/v1/chat/completions";
        break;
    case AiProviderId::OpenRouter:
        req.url = "https://openrouter.ai/api/v1/chat/completions";
        break;
    case AiProviderId::OpenAi:
        req.url = "https://api.openai.com/v1/chat/completions";
        break;
    }
    if (key) {
        req.headers.emplace_back("authorization", "Bearer " + *key);
        req.secret = key;
    }
    if (provider == AiProviderId::OpenRouter) {
        req.headers.emplace_back("http-referer", TIKO_PROJECT_PAGE_URL);
        req.headers.emplace_back("x-title", "Tiko Mer");
    }
    req.body = {
        {"model", model},
        {"temperature", kTemperature},
        {"max_tokens", maxTokens},
        {"messages", chatMessages(systemPrompt, userPrompt)},
    };
    return req;
}

ProviderResult<ProviderReply> readProviderAnswer(AiProviderId provider, int status,
                                                 const std::string& rawBody,
                                                 std::uint32_t maxTokens) {
    const std::string body = text::validUtf8(rawBody);
    if (status == 401 || status == 403) {
        return error("unauthorized",
                     providerMessage(body).value_or("Authentication rejected (HTTP " +
                                                    std::to_string(status) + ")"));
    }
    if (status == 429) {
        return error("rate_limited",
                     providerMessage(body).value_or("Provider rate limit reached (HTTP 429)"));
    }
    if (status < 200 || status > 299) {
        return error("provider_error",
                     providerMessage(body).value_or(answerWithoutMessage(status, body)));
    }

    json doc;
    try {
        doc = json::parse(body);
    } catch (const json::exception&) {
        // Not only parse_error: a number too large for a double is reported as out_of_range.
        return error("provider_error", answerWithoutMessage(status, body));
    }

    if (doc.is_object()) {
        if (const auto err = doc.find("error"); err != doc.end() && !err->is_null()) {
            std::string message = "Unknown provider error";
            std::string code = "provider_error";
            if (err->is_string()) {
                message = err->get<std::string>();
            } else if (err->is_object()) {
                if (const auto m = err->find("message"); m != err->end() && m->is_string()) {
                    message = m->get<std::string>();
                }
                if (const auto c = err->find("code");
                    c != err->end() && (c->is_number_unsigned() ||
                                        (c->is_number_integer() && c->get<std::int64_t>() >= 0))) {
                    const auto n = c->get<std::uint64_t>();
                    code = (n == 401 || n == 403) ? "unauthorized"
                           : n == 429             ? "rate_limited"
                                                  : "provider_error";
                }
            }
            return error(code, message);
        }
    }

    ProviderReply reply;
    std::optional<std::string> model = stringAt(doc, "/model");
    if (!model)
        model = stringAt(doc, "/modelVersion");
    if (model) {
        std::string trimmed = text::trimWhiteSpace(*model);
        if (!trimmed.empty())
            reply.model = std::move(trimmed);
    }

    const WireShape shape = shapeOf(provider);
    if (const auto t = replyText(shape, doc)) {
        reply.text = text::trimWhiteSpace(*t);
    }
    if (!reply.text.empty()) {
        return reply;
    }
    if (cutByTokenBudget(shape, doc)) {
        return error("token_limit", "Model used all " + std::to_string(maxTokens) +
                                        " max tokens before producing visible text (increase "
                                        "Max tokens in AI Settings)");
    }
    return error("provider_error", "Provider returned an empty response");
}

// Replaces each occurrence of the secret with a mask of fixed length, which does not reveal how
// long the secret is. The empty test is essential: an empty string is found at every position, so
// the loop would insert masks without end.
std::string scrubSecret(std::string text, const std::optional<std::string>& secret) {
    if (!secret || secret->empty()) {
        return text;
    }
    static constexpr std::string_view kMask = "\u2022\u2022\u2022\u2022";
    // Searching on after the mask, not at it: a secret that occurs inside the mask would
    // otherwise be found again in every mask it leaves.
    for (auto pos = text.find(*secret); pos != std::string::npos;
         pos = text.find(*secret, pos + kMask.size())) {
        text.replace(pos, secret->size(), kMask);
    }
    return text;
}

} // namespace tiko::ai
