#pragma once

#include "base/result.h"
#include "host/commands/command_args.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tiko::update {

using Json = host::Json;

// The project's web page on the build-time project host.
std::string projectPageUrl();
// The version endpoint: the project page with the query "version".
std::string versionEndpointUrl();

inline constexpr std::chrono::milliseconds kVersionCheckTimeout{5000};

struct VersionCheckOptions {
    std::string endpointUrl = versionEndpointUrl(); // tests point this at a loopback server
    std::chrono::milliseconds timeout = kVersionCheckTimeout;
    std::vector<std::string> extraCaCertificatesPem; // tests only
};

// The version the endpoint's answer names, or "error decoding response body: ..." when the body
// is not a JSON object with a text "version".
Result<std::string> readVersionAnswer(const std::string& body);

// Body of "check_for_update": true when the endpoint names a version newer than the program's.
// Waits on the network (up to the time-out): run it off the main thread.
Result<Json> check_for_update(const VersionCheckOptions& options = {});

// What a check that ran out of time answers.
std::string timedOutError(const std::string& endpointUrl);

// Makes one check for "check_for_update": check_for_update itself, or a stand-in that makes it
// elsewhere (version_check_helper.h) with the same results.
using VersionCheckRunner = std::function<Result<Json>(const VersionCheckOptions&)>;

// Starts a program without waiting for it; the error text when it cannot be started.
using ProgramLauncher =
    std::function<Status(const std::string& program, const std::vector<std::string>& arguments)>;
Status launchDetached(const std::string& program, const std::vector<std::string>& arguments);

// Body of "open_project_page": hands the page (at its update section when `update`) to the
// desktop's URL handler ("xdg-open" on Linux, "rundll32 url.dll,FileProtocolHandler" on
// Windows) and returns at once with null, or the launch error's text.
Result<Json> open_project_page(bool update, const ProgramLauncher& launcher = launchDetached);

} // namespace tiko::update
