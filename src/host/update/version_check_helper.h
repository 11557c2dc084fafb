#pragma once

#include "update_commands.h"

#include <chrono>
#include <string>

namespace tiko::update {

// The version check runs in a copy of the program started with this option, which makes the
// check and ends. Qt keeps its TLS libraries loaded once a check has used them (megabytes for
// the life of the process); in a helper they go away with it.
inline constexpr const char* kVersionCheckOption = "--version-check";

// The helper's whole answer on its standard output: one JSON line, {"newer":true} or
// {"error":"..."}.
std::string versionCheckAnswerLine(const Result<Json>& result);
// The check's result from the helper's output; an error when it is not such an answer.
Result<Json> readVersionCheckAnswer(const std::string& output);

// The helper's run: the check with the options the program starts with
// (versionCheckOptionsFromEnvironment), its answer on standard output. Needs a Qt application
// object. Gives the exit status.
int runVersionCheckHelper();

struct VersionCheckHelper {
    std::string program; // the program's own executable
    // The helper's check takes up to its own time-out; past this the helper is ended.
    std::chrono::milliseconds deadline = kVersionCheckTimeout + std::chrono::seconds(2);
};

// A VersionCheckRunner that starts `helper.program` with kVersionCheckOption (no shell) and
// waits for its answer: the same results and error texts as check_for_update, and a helper past
// its deadline is ended and answers as a time-out. The helper asks `options.endpointUrl`, which
// travels as TIKO_MER_VERSION_ENDPOINT and so must be the project's site or a loopback address;
// the helper keeps its own time-out. Blocks: run it off the main thread.
Result<Json> checkInHelperProcess(const VersionCheckHelper& helper,
                                  const VersionCheckOptions& options);

} // namespace tiko::update
