#pragma once

#include "http_client.h"

namespace tiko::net {

// The client itself, over Qt Network. The program reaches it only through the network module
// (net_module.h), so that a run that never makes a request never maps Qt Network and the
// Kerberos and proxy libraries it pulls in; tests and the module call it directly.
HttpResponse sendHttpRequestWithQt(const HttpRequest& request);

} // namespace tiko::net
