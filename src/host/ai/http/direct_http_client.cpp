// sendHttpRequest straight over Qt Network, without the module: for tests of the client and of
// the code above it.
#include "http_client.h"
#include "qt_http_client.h"

namespace tiko::net {

HttpResponse sendHttpRequest(const HttpRequest& request) {
    return sendHttpRequestWithQt(request);
}

} // namespace tiko::net
