#pragma once

#include "base/result.h"

#include <string>

namespace tiko::update {

// The environment variable that points the version check at a local server instead of the
// project's site, so that the update notice can be tried end to end.
inline constexpr const char* kVersionEndpointVariable = "TIKO_MER_VERSION_ENDPOINT";

// `url` when it is a plain http address on the loopback interface (http://127.0.0.1 or
// http://[::1], with any port, path and query); otherwise why it is refused. Nothing else is
// taken, so the variable cannot send the check to another machine.
Result<std::string> loopbackVersionEndpoint(const std::string& url);

} // namespace tiko::update
