#pragma once

#include "http_client.h"

namespace tiko::net {

// What the program and its network module ("tiko-mer-net", net_module.cpp) agree on. The module
// holds the Qt Network client and is loaded on the first request.
inline constexpr const char* kNetModuleName = "tiko-mer-net";

// Sends `request` and fills `response`, both the caller's: the module allocates nothing that
// outlives the call but the strings it writes into the caller's answer.
inline constexpr const char* kSendHttpRequestSymbol = "tiko_net_send_http_request";
using SendHttpRequestFn = void (*)(const HttpRequest* request, HttpResponse* response);

} // namespace tiko::net
