/*
 * Runs the update check in a child process and brings its result back as one JSON line. On the
 * parent's side, checkInHelperProcess starts the program, gathers its output under one shared
 * deadline, looks at how the process ended and only then reads the answer. On the child's side,
 * runVersionCheckHelper makes the check and prints the line. versionCheckAnswerLine and
 * readVersionCheckAnswer are the two ends of that format, so a change to one needs the same change
 * in the other.
 */
#include "version_check_helper.h"

#include "test_endpoint.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace tiko::update {

namespace {

// The longest answer is an error text naming the endpoint's address: far below this.
constexpr qint64 kMaxHelperOutput = 64 * 1024;

Result<Json> helperFailure(std::string text) {
    return Result<Json>::failure(std::move(text));
}

// QProcess takes a negative wait as "no limit", so the lower bound keeps each wait finite. The
// upper bound, one day or 86,400,000 ms, keeps the cast inside an int.
int millisecondsLeft(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, 24 * 3600 * 1000));
}

// The helper inherits the program's environment but for the endpoint, which is the one asked.
QProcessEnvironment helperEnvironment(const std::string& endpointUrl) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (endpointUrl == versionEndpointUrl()) {
        // An inherited value would otherwise send the helper to a different endpoint than the one
        // asked for.
        environment.remove(QString::fromLatin1(kVersionEndpointVariable));
    } else {
        environment.insert(QString::fromLatin1(kVersionEndpointVariable),
                           QString::fromStdString(endpointUrl));
    }
    return environment;
}

void endHelper(QProcess& process) {
    process.kill();
    process.waitForFinished(1000);
}

} // namespace

std::string versionCheckAnswerLine(const Result<Json>& result) {
    const nlohmann::json answer = result ? nlohmann::json{{"newer", result.value()}}
                                         : nlohmann::json{{"error", result.error()}};
    // A server's bytes quoted in an error text need not be UTF-8; they must not stop the answer.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Parsing without exceptions turns malformed text into a value that is no object, so it ends at
// the last line like any other bad answer. The size test refuses an object with both keys, and
// {"newer":1} fails because a number is not a boolean.
Result<Json> readVersionCheckAnswer(const std::string& output) {
    const auto answer = nlohmann::json::parse(output, nullptr, false);
    if (answer.is_object() && answer.size() == 1) {
        if (const auto newer = answer.find("newer"); newer != answer.end() && newer->is_boolean()) {
            return Json(newer->get<bool>());
        }
        if (const auto error = answer.find("error"); error != answer.end() && error->is_string()) {
            return helperFailure(error->get<std::string>());
        }
    }
    return helperFailure("the version check gave an unreadable answer");
}

int runVersionCheckHelper() {
    const std::string line =
        versionCheckAnswerLine(check_for_update(versionCheckOptionsFromEnvironment())) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    // A check that failed still exits with 0, since its error travels in the JSON; status 1 means
    // the flush failed and the answer may not have arrived.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

Result<Json> checkInHelperProcess(const VersionCheckHelper& helper,
                                  const VersionCheckOptions& options) {
    // One deadline covers the start and all the reads: each wait gets only what the earlier ones
    // left.
    const QDeadlineTimer deadline(helper.deadline.count());
    QProcess process;
    process.setProgram(QString::fromStdString(helper.program));
    process.setArguments({QString::fromLatin1(kVersionCheckOption)});
    process.setProcessEnvironment(helperEnvironment(options.endpointUrl));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(millisecondsLeft(deadline))) {
        // With FailedToStart there is no process to end; otherwise the time ran out while it was
        // starting.
        if (process.error() == QProcess::FailedToStart) {
            return helperFailure("could not start the version check: " +
                                 process.errorString().toStdString());
        }
        endHelper(process);
        return helperFailure(timedOutError(options.endpointUrl));
    }

    // Read as it comes, so that a helper that says too much is stopped instead of kept in full.
    QByteArray output;
    for (;;) {
        // False means that the helper ended or the time ran out. The read still follows, to
        // collect bytes that came in last.
        const bool more = process.waitForReadyRead(millisecondsLeft(deadline));
        // Asks for one byte more than the limit allows, which is enough to notice an excess: with
        // 65,000 bytes held, at most 537 more are read.
        output += process.read(kMaxHelperOutput + 1 - output.size());
        if (output.size() > kMaxHelperOutput) {
            endHelper(process);
            return helperFailure("the version check gave an unreadable answer");
        }
        if (!more) {
            break;
        }
    }
    // The loop ends the same way for a finished helper and a late one; the process state tells
    // them apart.
    if (process.state() != QProcess::NotRunning) {
        endHelper(process);
        return helperFailure(timedOutError(options.endpointUrl));
    }
    // Comes before the exit code, which means something only after a normal exit.
    if (process.exitStatus() == QProcess::CrashExit) {
        return helperFailure("the version check ended abnormally");
    }
    if (process.exitCode() != 0) {
        return helperFailure("the version check ended with status " +
                             std::to_string(process.exitCode()));
    }
    return readVersionCheckAnswer(output.toStdString());
}

} // namespace tiko::update
