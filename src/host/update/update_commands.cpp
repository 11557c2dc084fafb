#include "update_commands.h"

#include "host/ai/http/http_client.h"
#include "host/app_identity.h"
#include "host/update/version.h"

#include <QProcess>
#include <QStringList>
#include <nlohmann/json.hpp>

#ifndef TIKO_PROJECT_WEB_HOST
// Applies only when the build does not define the host itself.
#define TIKO_PROJECT_WEB_HOST "tiko.example.com"
#endif

namespace tiko::update {

namespace {

// 64 * 1024 = 65536 bytes, set as the request's body limit so that a huge answer is not read in
// full.
constexpr std::size_t kMaxVersionBody = 64 * 1024;

Result<Json> failure(std::string text) {
    return Result<Json>::failure(std::move(text));
}

// Describes a JSON value for the error texts below. For a parsed document the default case means a
// signed or unsigned integer.
std::string typeName(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "boolean `" + v.dump() + "`";
    case nlohmann::json::value_t::array:
        return "sequence";
    case nlohmann::json::value_t::object:
        return "map";
    case nlohmann::json::value_t::string:
        return "string " + v.dump();
    case nlohmann::json::value_t::number_float:
        return "floating point `" + v.dump() + "`";
    default:
        return "integer `" + v.dump() + "`";
    }
}

} // namespace

// {"version":"1.2.0"} gives 1.2.0, {"version":7} fails as an integer where a string was expected,
// and [] fails as a sequence. Other fields are ignored. Whether the text is a usable version is
// left to is_newer_version().
Result<std::string> readVersionAnswer(const std::string& body) {
    std::string problem;
    std::string version;
    try {
        const auto doc = nlohmann::json::parse(body);
        if (!doc.is_object()) {
            problem = "invalid type: " + typeName(doc) + ", expected struct VersionResponse";
        } else if (const auto it = doc.find("version"); it == doc.end()) {
            problem = "missing field `version`";
        } else if (!it->is_string()) {
            problem = "invalid type: " + typeName(*it) + ", expected a string";
        } else {
            version = it->get<std::string>();
        }
    } catch (const nlohmann::json::exception& e) {
        // Not only parse_error: a number too large for a double is reported as out_of_range.
        problem = e.what();
    }
    if (!problem.empty()) {
        return Result<std::string>::failure("error decoding response body: " + problem);
    }
    return version;
}

std::string projectPageUrl() {
    return std::string("https://") + TIKO_PROJECT_WEB_HOST + "/tiko-mer";
}

std::string versionEndpointUrl() {
    return projectPageUrl() + "?version";
}

Result<Json> check_for_update(const VersionCheckOptions& options) {
    net::HttpRequest request;
    request.method = "GET";
    request.url = options.endpointUrl;
    request.timeout = options.timeout;
    request.maxBodyBytes = kMaxVersionBody;
    request.followRedirects = true; // no credentials travel with this request
    request.extraCaCertificatesPem = options.extraCaCertificatesPem;
    const net::HttpResponse response = net::sendHttpRequest(request);

    if (response.failure == net::HttpFailure::Timeout) {
        return failure(timedOutError(options.endpointUrl));
    }
    const std::string forUrl = "for url (" + options.endpointUrl + ")";
    if (!response.ok()) {
        if (response.failure == net::HttpFailure::InvalidUrl) {
            return failure("builder error " + forUrl);
        }
        if (response.failure == net::HttpFailure::BodyTooLarge ||
            response.failure == net::HttpFailure::BodyRead) {
            return failure("error decoding response body: " + response.errorText);
        }
        return failure("error sending request " + forUrl + ": " + response.errorText);
    }
    if (response.status >= 400 && response.status <= 599) {
        const char* side = response.status < 500 ? "client" : "server";
        return failure(std::string("HTTP status ") + side + " error (" +
                       std::to_string(response.status) + ") " + forUrl);
    }

    const auto version = readVersionAnswer(response.body);
    if (!version) {
        return failure(version.error());
    }

    const auto newer = is_newer_version(identity::kAppVersion, version.value());
    if (!newer) {
        return failure(newer.error());
    }
    return Json(newer.value());
}

std::string timedOutError(const std::string& endpointUrl) {
    return "error sending request for url (" + endpointUrl + "): operation timed out";
}

// The detached child does not depend on the local QProcess, so destroying that object on return
// does not end it. Program and arguments stay separate with no shell between them, so the # in a
// page address needs no escaping.
Status launchDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
    process.setArguments(args);
    // Keeps the child's output and error messages out of this program's own streams.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        return Status::failure(process.errorString().toStdString());
    }
    return {};
}

// Success means only that the launcher reported a start, not that a page was opened. With update
// set, the address ends in /tiko-mer#updater.
Result<Json> open_project_page(bool update, const ProgramLauncher& launcher) {
    const std::string address = projectPageUrl() + (update ? "#updater" : "");
#ifdef _WIN32
    const Status launched = launcher("rundll32", {"url.dll,FileProtocolHandler", address});
#else
    const Status launched = launcher("xdg-open", {address});
#endif
    if (!launched) {
        return failure(launched.error());
    }
    return Json(nullptr);
}

} // namespace tiko::update
