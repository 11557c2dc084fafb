#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tiko::net {

struct HttpRequest {
    std::string method = "GET";
    std::string url; // http or https only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The whole exchange, connection to last byte, must finish within this time.
    std::chrono::milliseconds timeout{25000};
    std::size_t maxBodyBytes = 1024 * 1024;
    // Redirects are only followed when asked, and never towards a less safe scheme. Requests
    // that carry credentials leave this off so that a key never travels to another address.
    bool followRedirects = false;
    // Extra trusted certificate authorities in PEM form, on top of the system's (tests).
    std::vector<std::string> extraCaCertificatesPem;
};

enum class HttpFailure {
    None,
    InvalidUrl,
    InvalidHeaderName,
    InvalidHeaderValue,
    Timeout,
    Offline,   // refused, unreachable, name not resolved
    Transport, // any other failure on the way (TLS, protocol, dropped connection)
    BodyTooLarge,
    BodyRead, // the answer began but its body could not be read whole
};

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    std::string errorText; // when failed
    int status = 0;        // when not failed
    std::string body;

    bool ok() const { return failure == HttpFailure::None; }
};

// Sends one request and waits for the whole answer. TLS certificates are always verified.
// Blocks the calling thread in a private event loop; safe on any thread that Qt can run an
// event loop in (the main thread, a QThread or a thread-pool worker). A Qt application object
// must exist. The program sends through the network module, loaded on the first request
// (on_demand_http_client.h); a module that cannot be loaded fails the request as Transport.
HttpResponse sendHttpRequest(const HttpRequest& request);

bool isValidHeaderName(const std::string& name);
bool isValidHeaderValue(const std::string& value);

} // namespace tiko::net
