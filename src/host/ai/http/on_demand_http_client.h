#pragma once

#include "base/shared_module.h"
#include "host/ai/http/http_client.h"
#include "host/ai/http/net_module.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace tiko::net {

// Requests through the network module (net_module.h), loaded from `moduleFolder` on the first
// one. Requests run on worker threads, so any of them may be the first. When the module cannot
// be loaded, every request fails as a transport failure with the same reason for the rest of
// the run.
class OnDemandHttpClient {
public:
    // `moduleFolder`: the program's module folder, empty when it is not known (then no module is
    // looked for anywhere).
    explicit OnDemandHttpClient(std::filesystem::path moduleFolder);
    OnDemandHttpClient(const OnDemandHttpClient&) = delete;
    OnDemandHttpClient& operator=(const OnDemandHttpClient&) = delete;

    HttpResponse send(const HttpRequest& request);

private:
    void load();

    const std::filesystem::path moduleFolder_;
    std::once_flag loadOnce_;
    SharedModule module_;
    SendHttpRequestFn send_ = nullptr;
    std::string loadError_;
};

} // namespace tiko::net
