#pragma once

#include <QObject>
#include <QThread>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tiko::testing {

struct RecordedRequest {
    std::string method;
    std::string target;                                       // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers; // names lower-cased
    std::string body;

    std::optional<std::string> header(const std::string& lowerName) const;
};

struct CannedResponse {
    CannedResponse() = default;
    CannedResponse(int status_, std::string body_, std::string contentType_ = "application/json",
                   std::vector<std::pair<std::string, std::string>> extraHeaders_ = {})
        : status(status_)
        , body(std::move(body_))
        , contentType(std::move(contentType_))
        , extraHeaders(std::move(extraHeaders_)) {}

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> extraHeaders;
    bool neverAnswer = false;
    // Announces the whole body but sends only this many bytes of it, then hangs up.
    std::optional<std::size_t> cutBodyAt;
    // Holds the answer back this long, as a provider under load would.
    std::chrono::milliseconds answerAfter{0};
};

struct TlsIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
};

// A small HTTP/1.1 server on 127.0.0.1 with its own thread. It records every request it
// receives and answers each with the current canned response.
class LoopbackServer {
public:
    explicit LoopbackServer(std::optional<TlsIdentity> tls = std::nullopt);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string baseUrl() const;

    void respondWith(CannedResponse response);
    std::vector<RecordedRequest> requests() const;

    // Called on the server thread.
    CannedResponse currentResponse() const;
    void record(RecordedRequest request);

private:
    QThread thread_;
    std::uint16_t port_ = 0;
    bool tls_ = false;
    mutable std::mutex mutex_;
    CannedResponse response_;
    std::vector<RecordedRequest> requests_;
};

// A port on 127.0.0.1 that nothing listens on.
std::uint16_t closedLoopbackPort();

std::string readTestFile(const std::string& name);

} // namespace tiko::testing
