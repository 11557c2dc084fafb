/*
 * Table tests for the two ends of a provider call: turning settings and prompts into a URL,
 * headers and a JSON body, and turning an HTTP status and body back into reply text or an error.
 * The helpers build, buildError and answer open the returned variants, so that each table row can
 * be compared as plain values. Addresses and keys are only compared as text here. The last tests
 * cover scrubSecret, which masks a key inside a text.
 */
#include "host/ai/providers/provider_request.h"

#include <gtest/gtest.h>

namespace tiko::ai {
namespace {

using nlohmann::json;

// Opens a result that should be a request. An unexpected error is recorded with ADD_FAILURE, which
// does not stop the test, and an empty request is returned so that the caller's remaining rows
// still run. The fixed 256, "SYS" and "USER" are the values the expected bodies below contain.
ProviderRequest build(AiProviderId p, const std::string& model, const std::string& base,
                      std::optional<std::string> key) {
    auto r = build_provider_request(p, model, base, 256, key, "SYS", "USER");
    if (auto* e = std::get_if<ProviderError>(&r)) {
        ADD_FAILURE() << e->toString();
        return {};
    }
    // std::get throws on the wrong alternative, so the error case has to return before this line.
    return std::get<ProviderRequest>(r);
}

// The mirror of build, for settings that must be refused. If a request comes back instead, the
// failure is recorded and an empty error returned, so the loop over the table goes on.
ProviderError buildError(AiProviderId p, const std::string& model, const std::string& base,
                         std::optional<std::string> key) {
    auto r = build_provider_request(p, model, base, 256, key, "SYS", "USER");
    if (!std::holds_alternative<ProviderError>(r)) {
        ADD_FAILURE() << "expected an error";
        return {};
    }
    return std::get<ProviderError>(r);
}

using Headers = std::vector<std::pair<std::string, std::string>>;

// Pins a complete request for each provider in the table. The body is compared as a whole, so an
// added or missing field fails as well as a wrong value, while the order of keys within a JSON
// object does not matter.
TEST(ProviderRequest, GoldenRequests) {
    // Shared by the chat-style rows, Ollama's included. Gemini and Anthropic carry the system
    // prompt in a field of its own, so their rows spell out the whole body.
    const json chatMessages =
        json::parse(R"([{"role":"system","content":"SYS"},{"role":"user","content":"USER"}])");
    // The rows also fix how settings are cleaned up. A model of "" or " " gives the provider's
    // default, so Groq's " " becomes llama-3.3-70b-versatile, whereas " my-model " is trimmed to
    // "my-model". The key " g-key " is trimmed the same way. Gemini's base "ignored" leaves no
    // trace in its URL, and Ollama's key "never-sent" leaves its header list empty.
    const struct {
        AiProviderId provider;
        std::string model;
        std::string base;
        std::optional<std::string> key;
        std::string url;
        Headers headers;
        json body;
    } cases[] = {
        {AiProviderId::Gemini,
         "",
         "ignored",
         " g-key ",
         "https://generativelanguage.googleapis.com/v1beta/models/"
         "gemini-2.5-flash:generateContent",
         {{"x-goog-api-key", "g-key"}},
         json::parse(R"({"systemInstruction":{"parts":[{"text":"SYS"}]},
            "contents":[{"role":"user","parts":[{"text":"USER"}]}],
            "generationConfig":{"temperature":0.9,"maxOutputTokens":256}})")},
        {AiProviderId::Groq,
         " ",
         "",
         "gk",
         "https://api.groq.com/openai/v1/chat/completions",
         {{"authorization", "Bearer gk"}},
         {{"model", "llama-3.3-70b-versatile"},
          {"temperature", 0.9},
          {"max_tokens", 256},
          {"messages", chatMessages}}},
        {AiProviderId::OpenRouter,
         "",
         "",
         "ok",
         "https://openrouter.ai/api/v1/chat/completions",
         {{"authorization", "Bearer ok"},
          {"http-referer", "https://tiko.example.com/tiko-mer"},
          {"x-title", "Tiko Mer"}},
         {{"model", "openrouter/free"},
          {"temperature", 0.9},
          {"max_tokens", 256},
          {"messages", chatMessages}}},
        {AiProviderId::OpenAi,
         "",
         "",
         "sk",
         "https://api.openai.com/v1/chat/completions",
         {{"authorization", "Bearer sk"}},
         {{"model", "gpt-4o-mini"},
          {"temperature", 0.9},
          {"max_tokens", 256},
          {"messages", chatMessages}}},
        {AiProviderId::Anthropic,
         "",
         "",
         "ak",
         "https://api.anthropic.com/v1/messages",
         {{"x-api-key", "ak"}, {"anthropic-version", "2023-06-01"}},
         json::parse(R"({"model":"claude-3-5-haiku-latest","max_tokens":256,"system":"SYS",
            "messages":[{"role":"user","content":"USER"}]})")},
        {AiProviderId::Ollama,
         "",
         "",
         "never-sent",
         "http://127.0.0.1:11434/api/chat",
         {},
         {{"model", "llama3.2"},
          {"stream", false},
          {"options", {{"temperature", 0.9}, {"num_predict", 256}}},
          {"messages", chatMessages}}},
        {AiProviderId::Custom,
         " my-model ",
         "http://127.0.0.1:9/v1",
         std::nullopt,
         "http://127.0.0.1:9/v1/chat/completions",
         {},
         {{"model", "my-model"},
          {"temperature", 0.9},
          {"max_tokens", 256},
          {"messages", chatMessages}}},
    };
    for (const auto& c : cases) {
        const auto req = build(c.provider, c.model, c.base, c.key);
        // Printed with each failed check, since a bare mismatch would not tell which row it came
        // from.
        const std::string name(providerName(c.provider));
        EXPECT_EQ(req.url, c.url) << name;
        // Headers are a vector of pairs, so their order counts too: OpenRouter's must come as
        // authorization, http-referer, x-title.
        EXPECT_EQ(req.headers, c.headers) << name;
        EXPECT_EQ(req.body, c.body) << name;
    }
}

TEST(ProviderRequest, BaseUrlsAndModels) {
    const struct {
        AiProviderId provider;
        std::string base;
        std::string url;
    } cases[] = {
        {AiProviderId::Ollama, "http://box:11434/", "http://box:11434/api/chat"},
        {AiProviderId::Ollama, " http://box:11434/api/chat// ", "http://box:11434/api/chat"},
        {AiProviderId::Custom, "https://h/v1/chat/completions/", "https://h/v1/chat/completions"},
        {AiProviderId::Custom, "https://h/v1///", "https://h/v1/chat/completions"},
    };
    for (const auto& c : cases) {
        // No key is passed: Ollama and Custom must build without one, unlike Groq and Anthropic in
        // BuildErrors.
        EXPECT_EQ(build(c.provider, "m", c.base, std::nullopt).url, c.url) << c.base;
    }
    // The model goes into the path escaped, so it cannot change the address.
    EXPECT_EQ(build(AiProviderId::Gemini, "a/../b?x#y", "", "k").url,
              "https://generativelanguage.googleapis.com/v1beta/models/"
              "a%2F..%2Fb%3Fx%23y:generateContent");
    // A blank key counts as no key at all: the header is left out, not sent with an empty value.
    EXPECT_EQ(build(AiProviderId::Custom, "m", "http://h", "  ").headers, Headers{});
    // The request also hands back the bare key, without the "Bearer " prefix that some headers put
    // before it.
    EXPECT_EQ(build(AiProviderId::Custom, "m", "http://h", "ck").secret, "ck");
}

// Shared by the four rows whose base URL holds a "?" or "#". The text must match to the letter,
// because the rows compare whole messages.
constexpr const char* kQueryRefusal =
    "provider_error: Base URL cannot contain a query (?) or a fragment (#); give the endpoint's "
    "address alone";

TEST(ProviderRequest, BuildErrors) {
    const struct {
        AiProviderId provider;
        std::string model;
        std::string base;
        std::optional<std::string> key;
        std::string expected;
    } cases[] = {
        {AiProviderId::Custom, " ", "http://h", std::nullopt,
         "provider_error: Model name cannot be empty"},
        {AiProviderId::Groq, "", "", "   ", "missing_key: No API key is saved for this provider"},
        {AiProviderId::Anthropic, "", "", std::nullopt,
         "missing_key: No API key is saved for this provider"},
        {AiProviderId::Custom, "m", " /// ", std::nullopt,
         "provider_error: Custom provider requires a Base URL"},
        {AiProviderId::Custom, "m", "file:///etc", std::nullopt,
         "provider_error: Base URL must start with http:// or https://"},
        {AiProviderId::Ollama, "", "///", std::nullopt,
         "provider_error: Base URL must start with http:// or https://"},
        // The path would land inside the query ("/v1?key=abc/chat/completions").
        {AiProviderId::Custom, "m", "https://h/v1?key=abc", std::nullopt, kQueryRefusal},
        {AiProviderId::Custom, "m", "https://h/v1#top", std::nullopt, kQueryRefusal},
        {AiProviderId::Custom, "m", "https://h/v1/chat/completions?x=1/", std::nullopt,
         kQueryRefusal},
        {AiProviderId::Ollama, "", "http://box:11434/?x", std::nullopt, kQueryRefusal},
    };
    for (const auto& c : cases) {
        // toString puts the error's code before its message, as in "missing_key: ...", so one
        // comparison checks both.
        EXPECT_EQ(buildError(c.provider, c.model, c.base, c.key).toString(), c.expected)
            << c.expected;
    }
}

// Flattens a result into one line that a table can hold, such as "text hi model llama3.2" or
// "error rate_limited: busy". The leading word keeps an error from passing for a reply with the
// same words. The budget is the token limit that the token_limit message quotes, hence the 256 in
// those rows.
std::string answer(AiProviderId p, int status, const std::string& body,
                   std::uint32_t budget = 256) {
    const auto r = readProviderAnswer(p, status, body, budget);
    if (const auto* e = std::get_if<ProviderError>(&r)) {
        return "error " + e->toString();
    }
    const auto& reply = std::get<ProviderReply>(r);
    // The model is optional. A reply that names none, or only a blank one as in the OpenAi row
    // with " ", is expected to end after its text.
    return "text " + reply.text + (reply.model ? " model " + *reply.model : "");
}

// The first rows fix how failures are classed: 401 and 403 give unauthorized, 429 gives
// rate_limited, and the other bad statuses provider_error. An error inside an HTTP 200 body is a
// failure too, and its code is read like a status: 429 gives rate_limited, 403 unauthorized, -1
// provider_error. The provider's own message may sit in error.message, in message or in error
// itself as a string; it is trimmed, and the 503 row shows 300 characters cut to 200.
TEST(ProviderAnswer, StatusAndBodyTable) {
    // Has no markup in spite of its name, so it must get the plain HTTP 500 summary and not the
    // one for web pages.
    const std::string html(1000, 'h');
    // Starts with a line break, so a web page has to be recognised past leading white space. It is
    // used with 502 and with 200, as a page is no answer under either status.
    const std::string proxyPage = "\n<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title>"
                                  "</head><body><h1>Bad Gateway</h1></body></html>";
    // The later rows fix which text becomes the reply. Gemini skips the part marked as thought and
    // the blank one, then takes " second " trimmed and leaves "third" out. Anthropic passes over
    // the tool_use part although it has a text. OpenAi joins the texts of a content list with a
    // space, giving "a b", and falls back to the choice's own text when the content is blank. With
    // nothing visible, a stop reason that reports the length limit gives token_limit; "stop" gives
    // the empty-response error.
    const struct {
        AiProviderId provider;
        int status;
        std::string body;
        std::string expected;
    } cases[] = {
        {AiProviderId::OpenAi, 401, R"({"error":{"message":"bad key"}})",
         "error unauthorized: bad key"},
        {AiProviderId::OpenAi, 401, "nope",
         "error unauthorized: Authentication rejected (HTTP 401)"},
        {AiProviderId::OpenAi, 403, R"({"message":"  forbidden  "})",
         "error unauthorized: forbidden"},
        {AiProviderId::Groq, 429, "{}",
         "error rate_limited: Provider rate limit reached (HTTP 429)"},
        {AiProviderId::Groq, 429, R"({"error":{"message":"slow down"}})",
         "error rate_limited: slow down"},
        // Without a message of the provider's own, the status is summarised; the body, which may
        // be a proxy's whole web page, is never shown.
        {AiProviderId::Groq, 500, html,
         "error provider_error: The provider could not answer just now (HTTP 500)"},
        {AiProviderId::Groq, 502, proxyPage,
         "error provider_error: The provider sent a web page instead of an answer (HTTP 502)"},
        {AiProviderId::OpenAi, 200, proxyPage,
         "error provider_error: The provider sent a web page instead of an answer (HTTP 200)"},
        {AiProviderId::Groq, 404, "404 page not found",
         "error provider_error: The provider has nothing at this address; check the base URL and "
         "the model (HTTP 404)"},
        {AiProviderId::Groq, 400, "{}",
         "error provider_error: The provider refused the request (HTTP 400)"},
        {AiProviderId::Groq, 302, "",
         "error provider_error: The provider sent the request elsewhere, which is not followed "
         "(HTTP 302)"},
        {AiProviderId::Groq, 503, R"({"error":{"message":")" + std::string(300, 'm') + "\"}}",
         "error provider_error: " + std::string(200, 'm')},
        {AiProviderId::Groq, 200, R"({"error":{"code":429,"message":"busy"}})",
         "error rate_limited: busy"},
        {AiProviderId::Groq, 200, R"({"error":{"code":403}})",
         "error unauthorized: Unknown provider error"},
        {AiProviderId::Groq, 200, R"({"error":{"code":-1,"message":"m"}})",
         "error provider_error: m"},
        {AiProviderId::Groq, 200, R"({"error":"plain"})", "error provider_error: plain"},
        {AiProviderId::Groq, 200, "not json at all",
         "error provider_error: The provider's answer could not be read (HTTP 200)"},
        {AiProviderId::Gemini, 200,
         R"({"modelVersion":" gemini-x ","candidates":[{"content":{"parts":[
            {"thought":true,"text":"thinking"},{"text":"  "},{"text":" second "},{"text":"third"}]}}]})",
         "text second model gemini-x"},
        {AiProviderId::Gemini, 200, R"({"candidates":[{"finishReason":"MAX_TOKENS"}]})",
         "error token_limit: Model used all 256 max tokens before producing visible text "
         "(increase Max tokens in AI Settings)"},
        {AiProviderId::Anthropic, 200,
         R"({"model":"claude","content":[{"type":"tool_use","text":"no"},{"text":"yes"}]})",
         "text yes model claude"},
        {AiProviderId::Anthropic, 200, R"({"content":[],"stop_reason":"max_tokens"})",
         "error token_limit: Model used all 256 max tokens before producing visible text "
         "(increase Max tokens in AI Settings)"},
        {AiProviderId::Ollama, 200, R"({"model":"llama3.2","message":{"content":" hi "}})",
         "text hi model llama3.2"},
        {AiProviderId::Ollama, 200, R"({"message":{"content":""},"done_reason":"length"})",
         "error token_limit: Model used all 256 max tokens before producing visible text "
         "(increase Max tokens in AI Settings)"},
        {AiProviderId::OpenAi, 200,
         R"({"model":" ","choices":[{"message":{"content":"  hello "}}]})", "text hello"},
        {AiProviderId::OpenAi, 200,
         R"({"choices":[{"message":{"content":[{"text":"a"},{"type":"x"},{"text":"b"}]}}]})",
         "text a b"},
        {AiProviderId::OpenAi, 200, R"({"choices":[{"message":{"content":" "},"text":"legacy"}]})",
         "text legacy"},
        {AiProviderId::OpenAi, 200,
         R"({"choices":[{"message":{"content":""},"finish_reason":"length"}]})",
         "error token_limit: Model used all 256 max tokens before producing visible text "
         "(increase Max tokens in AI Settings)"},
        {AiProviderId::OpenAi, 200,
         R"({"choices":[{"message":{"content":""},"finish_reason":"stop"}]})",
         "error provider_error: Provider returned an empty response"},
        {AiProviderId::OpenAi, 200, "[]",
         "error provider_error: Provider returned an empty response"},
        // A number beyond a double is a JSON error of its own kind, not a parse error; a byte
        // that is not UTF-8 is one more: each is an answer that could not be read.
        {AiProviderId::OpenAi, 200, R"({"choices":[{"index":1e400}]})",
         "error provider_error: The provider's answer could not be read (HTTP 200)"},
        {AiProviderId::Ollama, 200, "\xA6",
         "error provider_error: The provider's answer could not be read (HTTP 200)"},
        {AiProviderId::Gemini, 200, "-1e999",
         "error provider_error: The provider's answer could not be read (HTTP 200)"},
    };
    for (const auto& c : cases) {
        // The label is cut to 80 bytes so that the 1000-byte body does not flood the output;
        // substr accepts shorter bodies as they are.
        EXPECT_EQ(answer(c.provider, c.status, c.body), c.expected) << c.body.substr(0, 80);
    }
}

// Each occurrence is replaced, and the mask is four bullets whatever the key's length: the six
// characters of "sk-123" leave four, so the mask does not give the length away.
TEST(ProviderAnswer, ScrubsTheKey) {
    EXPECT_EQ(scrubSecret("bad key sk-123 and sk-123", std::string("sk-123")),
              "bad key \u2022\u2022\u2022\u2022 and \u2022\u2022\u2022\u2022");
    // With no key there is nothing to look for, and the text must come back unchanged.
    EXPECT_EQ(scrubSecret("text", std::nullopt), "text");
}

TEST(ProviderAnswer, ScrubsAKeyThatIsPartOfTheMask) {
    // The mask is four U+2022 (E2 80 A2 each): a key made of its bytes turns up again inside
    // every mask it leaves, and the search must go on after the mask.
    const struct {
        std::string text;
        std::string secret;
        std::string expected;
    } cases[] = {
        {"x \u2022 y", "\u2022", "x \u2022\u2022\u2022\u2022 y"},
        {"\xA2\xA2", "\xA2", "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        {"\u2022\u2022\u2022\u2022", "\u2022\u2022",
         "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
    };
    // In the second row each of the two \xA2 bytes is a match of its own, so two masks, eight
    // bullets, come out. In the third, four bullets hold the two-bullet key twice, which again
    // gives eight. A search that looked into its own mask would find the key there again and not
    // come to an end.
    for (const auto& c : cases) {
        EXPECT_EQ(scrubSecret(c.text, c.secret), c.expected) << c.secret;
    }
}

} // namespace
} // namespace tiko::ai
