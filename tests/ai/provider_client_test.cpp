/*
 * Runs provider calls over real loopback connections against a server with canned answers. A
 * request is built by build_provider_request, sent by call_provider and its outcome flattened to
 * one line by describe, while the server's record shows what went out, or that nothing did. The
 * canned answer has to be set before the call that is meant to receive it. The last tests go below
 * the providers and use net::sendHttpRequest directly, for body size, URL schemes and threads.
 */
#include "host/ai/http/http_client.h"
#include "host/ai/providers/provider_client.h"
#include "loopback_server.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

namespace tiko::ai {
namespace {

using testing::CannedResponse;
using testing::LoopbackServer;

// Turns either outcome into one string, so a test expecting text that meets an error prints that
// error in its failure message. The model is added only if the answer named one: "text Hi! model
// m1-2024", but "text local" without.
std::string describe(const ProviderResult<ProviderReply>& r) {
    if (const auto* e = std::get_if<ProviderError>(&r)) {
        return "error " + e->toString();
    }
    const auto& reply = std::get<ProviderReply>(r);
    return "text " + reply.text + (reply.model ? " model " + *reply.model : "");
}

ProviderRequest customRequest(const std::string& base, std::optional<std::string> key) {
    // std::get throws if the builder returned an error instead, so a request that cannot be built
    // ends the test here.
    return std::get<ProviderRequest>(
        build_provider_request(AiProviderId::Custom, "m1", base, 300, key, "SYS", "USER"));
}

TEST(ProviderClient, SendsTheRequestAndReadsTheAnswer) {
    LoopbackServer server;
    server.respondWith({200, R"({"model":"m1-2024","choices":[{"message":{"content":"Hi!"}}]})"});
    // The base address ends in a slash on purpose: the target below must still be
    // "/v1/chat/completions", with no doubled slash.
    const auto req = customRequest(server.baseUrl() + "/v1/", std::string("sk-secret"));
    // The model reported is the one the answer names, m1-2024, not the m1 that was asked for.
    EXPECT_EQ(describe(call_provider(req, AiProviderId::Custom, 300)), "text Hi! model m1-2024");

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/v1/chat/completions");
    EXPECT_EQ(seen[0].header("content-type"), "application/json");
    EXPECT_EQ(seen[0].header("authorization"), "Bearer sk-secret");
    // Compared as parsed JSON, so spacing and member order in the sent text do not matter.
    EXPECT_EQ(nlohmann::json::parse(seen[0].body), req.body);
}

// A saved key is handed in on purpose and must turn up neither in a header nor in the body. The
// answer also has another shape than the custom provider's, with the message at the top level
// instead of inside choices.
TEST(ProviderClient, OllamaSendsNoHeadersOfItsOwn) {
    LoopbackServer server;
    server.respondWith({200, R"({"message":{"content":"local"}})"});
    const auto req = std::get<ProviderRequest>(build_provider_request(
        AiProviderId::Ollama, "", server.baseUrl(), 128, std::string("saved"), "S", "U"));
    EXPECT_EQ(describe(call_provider(req, AiProviderId::Ollama, 128)), "text local");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/api/chat");
    EXPECT_FALSE(seen[0].header("authorization"));
    EXPECT_EQ(seen[0].body.find("saved"), std::string::npos);
}

// An error message is taken from the body when it is JSON of the expected shape. The plain text
// "denied" is not passed on; a fixed sentence with the status replaces it.
TEST(ProviderClient, StatusesOverTheWire) {
    LoopbackServer server;
    const auto req = customRequest(server.baseUrl(), std::string("sk-secret"));
    const std::pair<CannedResponse, std::string> cases[] = {
        {{401, R"({"error":{"message":"bad key"}})"}, "error unauthorized: bad key"},
        {{401, "denied", "text/plain"}, "error unauthorized: Authentication rejected (HTTP 401)"},
        // The provider's message may echo the key; it never comes back in the clear.
        {{400, R"({"error":{"message":"key sk-secret is invalid"}})"},
         "error provider_error: key \u2022\u2022\u2022\u2022 is invalid"},
        // A redirect is never followed with the key.
        {{307, "", "text/plain", {{"Location", "http://127.0.0.1:1/steal"}}},
         "error provider_error: The provider sent the request elsewhere, which is not followed "
         "(HTTP 307)"},
    };
    for (const auto& [response, expected] : cases) {
        server.respondWith(response);
        EXPECT_EQ(describe(call_provider(req, AiProviderId::Custom, 300)), expected);
    }
    // Four rows and four requests: no error status is tried a second time.
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST(ProviderClient, BodyCutShortIsAReadFailure) {
    LoopbackServer server;
    CannedResponse cut(200, R"({"choices":[{"message":{"content":"Hi there"}}]})");
    // The status line promises success and the body then stops after 12 bytes. This must come out
    // as an error of its own, neither as an answer nor as offline.
    cut.cutBodyAt = 12;
    server.respondWith(cut);
    const auto r =
        call_provider(customRequest(server.baseUrl(), std::nullopt), AiProviderId::Custom, 300);
    ASSERT_TRUE(std::holds_alternative<ProviderError>(r));
    EXPECT_EQ(std::get<ProviderError>(r).code, "provider_error");
    // Only the start is compared, which leaves the detail after it open.
    EXPECT_EQ(std::get<ProviderError>(r).message.rfind("Failed reading body: ", 0), 0u)
        << std::get<ProviderError>(r).message;
}

TEST(ProviderClient, ServerThatNeverAnswersTimesOut) {
    LoopbackServer server;
    CannedResponse silent;
    silent.neverAnswer = true;
    server.respondWith(silent);
    QElapsedTimer clock;
    clock.start();
    const auto r = call_provider(customRequest(server.baseUrl(), std::nullopt),
                                 AiProviderId::Custom, 300, {std::chrono::milliseconds(400), {}});
    EXPECT_EQ(describe(r), "error timeout: Request timed out");
    // The lower bound shows that the call really waited for its limit of 400 ms, with 20 ms of
    // slack for timer precision; the upper one shows that this limit ended it and not a much
    // longer one.
    EXPECT_GE(clock.elapsed(), 380);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(ProviderClient, ClosedPortIsOffline) {
    const auto port = testing::closedLoopbackPort();
    const auto r =
        call_provider(customRequest("http://127.0.0.1:" + std::to_string(port), std::nullopt),
                      AiProviderId::Custom, 300);
    EXPECT_EQ(describe(r), "error offline: Could not reach the AI endpoint");
}

TEST(ProviderClient, UnresolvableHostIsOffline) {
    // The top-level domain "invalid" is reserved and never resolves. A failed name lookup must
    // read the same to the user as the refused connection in the test above.
    const auto r = call_provider(customRequest("http://no-such-host.invalid", std::nullopt),
                                 AiProviderId::Custom, 300, {std::chrono::milliseconds(5000), {}});
    EXPECT_EQ(describe(r), "error offline: Could not reach the AI endpoint");
}

TEST(ProviderClient, HeaderValuesWithLineBreaksAreRefused) {
    LoopbackServer server;
    auto req = customRequest(server.baseUrl(), std::string("sk"));
    // Headers are replaced after the request was built, so it is the sending side that has to
    // refuse them. Sent as it stands, the line break would start a second header.
    req.headers = {{"authorization", "Bearer a\r\nx-injected: 1"}};
    EXPECT_EQ(describe(call_provider(req, AiProviderId::Custom, 300)),
              "error provider_error: failed to parse header value");
    req.headers = {{"bad name", "v"}};
    EXPECT_EQ(describe(call_provider(req, AiProviderId::Custom, 300)),
              "error provider_error: invalid HTTP header name");
    // The length is given because a plain C string would end at the NUL and leave a harmless "a".
    req.headers = {{"x-nul", std::string("a\0b", 3)}};
    EXPECT_EQ(describe(call_provider(req, AiProviderId::Custom, 300)),
              "error provider_error: failed to parse header value");
    // The refusals come before anything is sent, not from the server.
    EXPECT_TRUE(server.requests().empty());
}

// Both servers are called with the same list of authorities, so the certificate alone decides
// between the answer and the error.
TEST(ProviderClient, TlsIsVerified) {
    using testing::readTestFile;
    LoopbackServer trusted(
        testing::TlsIdentity{readTestFile("server.pem"), readTestFile("server.key")});
    trusted.respondWith({200, R"({"choices":[{"message":{"content":"secure"}}]})"});
    const std::vector<std::string> ca{readTestFile("test-ca.pem")};
    const auto req = customRequest(trusted.baseUrl(), std::nullopt);
    EXPECT_EQ(
        describe(call_provider(req, AiProviderId::Custom, 300, {std::chrono::seconds(10), ca})),
        "text secure");

    LoopbackServer untrusted(
        testing::TlsIdentity{readTestFile("untrusted.pem"), readTestFile("untrusted.key")});
    const auto r = call_provider(customRequest(untrusted.baseUrl(), std::nullopt),
                                 AiProviderId::Custom, 300, {std::chrono::seconds(10), ca});
    ASSERT_TRUE(std::holds_alternative<ProviderError>(r));
    EXPECT_EQ(std::get<ProviderError>(r).code, "provider_error");
    // The connection is given up during the handshake, before any HTTP request, and with it a key,
    // could be sent.
    EXPECT_TRUE(untrusted.requests().empty());
}

// The limit is inclusive: 5000 bytes pass with a limit of 5000. Over the limit the call fails with
// BodyTooLarge instead of handing back a shortened body as a success.
TEST(HttpClient, BodiesAreBounded) {
    LoopbackServer server;
    server.respondWith({200, std::string(5000, 'x'), "text/plain"});
    net::HttpRequest req;
    req.url = server.baseUrl() + "/big";
    req.maxBodyBytes = 1000;
    const auto r = net::sendHttpRequest(req);
    EXPECT_EQ(r.failure, net::HttpFailure::BodyTooLarge);
    req.maxBodyBytes = 5000;
    EXPECT_EQ(net::sendHttpRequest(req).body.size(), 5000u);
}

TEST(HttpClient, RefusesOtherSchemes) {
    net::HttpRequest req;
    req.url = "file:///etc/passwd";
    EXPECT_EQ(net::sendHttpRequest(req).failure, net::HttpFailure::InvalidUrl);
}

TEST(HttpClient, WorksFromAWorkerThread) {
    LoopbackServer server;
    server.respondWith({200, "{}"});
    net::HttpResponse response;
    // A plain std::thread, for which the test starts no Qt event loop; the client has to manage
    // without one. The response is read only after join, so the two threads never touch it at
    // once.
    std::thread worker([&] {
        net::HttpRequest req;
        req.url = server.baseUrl() + "/ping";
        response = net::sendHttpRequest(req);
    });
    worker.join();
    EXPECT_TRUE(response.ok()) << response.errorText;
    EXPECT_EQ(response.status, 200);
}

} // namespace
} // namespace tiko::ai
