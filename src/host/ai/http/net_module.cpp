// The network module: the Qt Network client, loaded by OnDemandHttpClient.
#include "host/ai/http/net_module.h"

#include "base/shared_module.h"
#include "host/ai/http/qt_http_client.h"

#include <exception>
#include <type_traits>

TIKO_DEFINE_MODULE_BUILD

TIKO_MODULE_EXPORT void tiko_net_send_http_request(const tiko::net::HttpRequest* request,
                                                   tiko::net::HttpResponse* response) {
    // Nothing may be thrown across the C boundary.
    try {
        *response = tiko::net::sendHttpRequestWithQt(*request);
    } catch (const std::exception& e) {
        *response = {};
        response->failure = tiko::net::HttpFailure::Transport;
        response->errorText = e.what();
    } catch (...) {
        *response = {};
        response->failure = tiko::net::HttpFailure::Transport;
        response->errorText = "the request failed inside the network module";
    }
}

// The program calls through this type: a change on either side fails the build here.
static_assert(std::is_same_v<decltype(&tiko_net_send_http_request), tiko::net::SendHttpRequestFn>);
