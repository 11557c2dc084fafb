/*
 * Pairs canned HTTP answers with the exact text a version check must give for each, so that
 * different ways of checking can be held to one table. Versions meant to be newer or older are
 * derived from ProgramVersions, so the rows stay true when the program's own version changes. The
 * status errors quote `url`, so a caller must pass the very address it checks.
 */
#pragma once

#include "loopback_server.h"
#include "support/program_versions.h"

#include <string>
#include <utility>
#include <vector>

namespace tiko::test {

// Answers of a version endpoint at `url` and what a check makes of each: the result as JSON,
// or "error " and its text.
inline std::vector<std::pair<testing::CannedResponse, std::string>>
announcedVersions(const std::string& url) {
    using testing::CannedResponse;
    // Announced versions relative to the program's own.
    const auto program = ProgramVersions::ofTheProgram();
    // `more` is spliced in unescaped before the closing brace, so it has to bring its own leading
    // comma, as in {"version":"1.4.0","notes":"x"}.
    const auto announcing = [](const std::string& version, const std::string& more = "") {
        return CannedResponse{200, R"({"version":")" + version + "\"" + more + "}"};
    };
    return {
        {announcing(program.nextMinor(), R"(,"notes":"x")"), "true"},
        {announcing(program.nextPatch()), "true"},
        {announcing("v" + program.nextMajor() + "-beta.1"), "true"},
        {announcing(program.current()), "false"},
        {announcing(program.previous()), "false"},
        {{200, R"({"version":"1.4"})"}, "error `1.4` is not a version"},
        {{200, R"({"version":""})"}, "error The version endpoint returned an empty version"},
        {{404, "nope", "text/plain"}, "error HTTP status client error (404) for url (" + url + ")"},
        {{503, "", "text/plain"}, "error HTTP status server error (503) for url (" + url + ")"},
        {{200, R"({"name":"x"})"}, "error error decoding response body: missing field `version`"},
        {{200, R"({"version":1})"},
         "error error decoding response body: invalid type: integer `1`, expected a string"},
        {{200, R"({"version":"1.4.0","size":1e400})"},
         "error error decoding response body: [json.exception.out_of_range.406] number overflow "
         "parsing '1e400'"},
    };
}

} // namespace tiko::test
