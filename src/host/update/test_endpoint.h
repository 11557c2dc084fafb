#pragma once

#include "base/result.h"
#include "update_commands.h"

#include <functional>
#include <string>

namespace tiko::update {

// The environment variable that points the version check at a local server instead of the
// project's site, so that the update notice can be tried end to end.
inline constexpr const char* kVersionEndpointVariable = "TIKO_MER_VERSION_ENDPOINT";

// `url` when it is a plain http address on the loopback interface (http://127.0.0.1 or
// http://[::1], with any port, path and query); otherwise why it is refused. Nothing else is
// taken, so the variable cannot send the check to another machine.
Result<std::string> loopbackVersionEndpoint(const std::string& url);

// The options the program checks with: the project's site, or the address the variable names
// when loopbackVersionEndpoint takes it. A refused address is ignored and `refused` told why
// (the program logs it; the version check's helper process, which asks again, keeps quiet).
VersionCheckOptions
versionCheckOptionsFromEnvironment(const std::function<void(const std::string&)>& refused = {});

} // namespace tiko::update
