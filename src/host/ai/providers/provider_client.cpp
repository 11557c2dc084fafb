/*
 * Carries a prepared provider request over HTTP and turns the outcome into a reply or an error. A
 * response that arrived goes to readProviderAnswer, which judges status and body; a transport
 * failure is mapped to an error code here. Both paths meet before the return, where the key is
 * masked in the error message.
 */
#include "provider_client.h"

#include "host/ai/http/http_client.h"

namespace tiko::ai {

namespace {

// Provider answers are short; anything near this size is not a comment.
constexpr std::size_t kMaxAnswerBytes = 2 * 1024 * 1024;

// Expects a response whose ok() is false.
ProviderResult<ProviderReply> transportError(const net::HttpResponse& response) {
    switch (response.failure) {
    case net::HttpFailure::Timeout:
        return ProviderError{"timeout", "Request timed out"};
    case net::HttpFailure::Offline:
        return ProviderError{"offline", "Could not reach the AI endpoint"};
    case net::HttpFailure::BodyTooLarge:
    case net::HttpFailure::BodyRead:
        return ProviderError{"provider_error", "Failed reading body: " + response.errorText};
    default:
        return ProviderError{"provider_error", response.errorText};
    }
}

} // namespace

ProviderResult<ProviderReply> call_provider(const ProviderRequest& request, AiProviderId provider,
                                            std::uint32_t maxTokens,
                                            const ProviderCallOptions& options) {
    net::HttpRequest http;
    http.method = "POST";
    http.url = request.url;
    http.headers.emplace_back("content-type", "application/json");
    for (const auto& header : request.headers) {
        http.headers.push_back(header);
    }
    http.body = request.body.dump();
    http.timeout = options.timeout;
    http.maxBodyBytes = kMaxAnswerBytes;
    // With redirects off, the headers, which may hold the key, are not resent to another address.
    // A 3xx status that comes back is an error in readProviderAnswer.
    http.followRedirects = false;
    http.extraCaCertificatesPem = options.extraCaCertificatesPem;

    const net::HttpResponse response = net::sendHttpRequest(http);
    ProviderResult<ProviderReply> result =
        response.ok() ? readProviderAnswer(provider, response.status, response.body, maxTokens)
                      : transportError(response);
    // Error messages can quote the provider's body, which may echo the key. Scrubbing after both
    // paths have joined covers them together.
    if (auto* err = std::get_if<ProviderError>(&result)) {
        err->message = scrubSecret(std::move(err->message), request.secret);
    }
    return result;
}

} // namespace tiko::ai
