/*
 * Tests the version check when it runs in a process of its own: first the one-line answer that
 * carries the result, then the starting, reading and ending of that process. Most process tests
 * start the built program against a loopback server and compare its outcome, flattened to text,
 * with the shared table or with the same check made in this process. Helpers that hang, fail to
 * start or misbehave must each end in an error text.
 */
#include "announced_versions.h"
#include "host/update/update_commands.h"
#include "host/update/version_check_helper.h"
#include "loopback_server.h"
#include "support/scratch_dir.h"

#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tiko::update {
namespace {

using namespace std::chrono_literals;
using testing::CannedResponse;
using testing::LoopbackServer;

// The program as built, started the way the program starts it.
VersionCheckHelper theProgram() {
    VersionCheckHelper helper;
    helper.program = TIKO_PROGRAM_BIN;
    return helper;
}

// Flattens a result into the form the shared table uses, so the two compare directly: Json(true)
// gives "true" and a failure "offline" gives "error offline". A failure text that itself begins
// with "error" therefore shows the word twice.
std::string outcomeOf(const Result<Json>& r) {
    return r ? r.value().dump() : "error " + r.error();
}

// Sets the address only; the time limit keeps its default.
VersionCheckOptions askingAt(const std::string& url) {
    VersionCheckOptions options;
    options.endpointUrl = url;
    return options;
}

// Writes each result as a line and reads it back. Even a failure with an empty text must return as
// a failure, not as an unreadable answer. A byte such as 0xff, which cannot stand in UTF-8, comes
// back as the replacement character U+FFFD, the bytes ef bf bd.
TEST(VersionCheckAnswer, TheLineGivesBackWhatTheCheckGave) {
    const Result<Json> results[] = {
        Json(true),
        Json(false),
        Result<Json>::failure("HTTP status client error (404) for url (http://127.0.0.1:1/)"),
        Result<Json>::failure("a \"quoted\"\nand broken\ttext"),
        Result<Json>::failure(""),
    };
    for (const auto& result : results) {
        const std::string line = versionCheckAnswerLine(result);
        SCOPED_TRACE(line);
        // The answer has to stay on one line, so a line break inside an error text must be
        // escaped.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(outcomeOf(readVersionCheckAnswer(line + "\n")), outcomeOf(result));
    }
    EXPECT_EQ(versionCheckAnswerLine(Json(true)), R"({"newer":true})");
    // Bytes a server sent that are not UTF-8 still make an answer.
    EXPECT_EQ(outcomeOf(readVersionCheckAnswer(
                  versionCheckAnswerLine(Result<Json>::failure("last read: '\xff'")))),
              "error last read: '\xef\xbf\xbd'");
}

// The reader takes exactly one object with one known key of the right type. A number in place of
// true or false, both keys together, an additional key, an array around the object, a second line
// and a text cut short are all refused with the same message.
TEST(VersionCheckAnswer, AnythingElseIsUnreadable) {
    const char* outputs[] = {
        "",
        "true",
        "--version-check\n",
        R"({"newer":1})",
        R"({"error":404})",
        R"({"newer":true,"error":"x"})",
        R"({"newer":true,"extra":1})",
        R"([{"newer":true}])",
        "{\"newer\":true}\n{\"newer\":false}\n",
        R"({"newer":tr)",
    };
    for (const char* output : outputs) {
        EXPECT_EQ(outcomeOf(readVersionCheckAnswer(output)),
                  "error the version check gave an unreadable answer")
            << output;
    }
}

TEST(VersionCheckHelper, AnswersAsTheCheckInThisProcess) {
    LoopbackServer server;
    const VersionCheckOptions options = askingAt(server.baseUrl() + "/tiko-mer?version");
    // Kept in a variable because its size is compared with the number of requests below.
    const auto answers = test::announcedVersions(options.endpointUrl);
    for (const auto& [response, expected] : answers) {
        server.respondWith(response);
        EXPECT_EQ(outcomeOf(checkInHelperProcess(theProgram(), options)), expected);
    }
    // One GET a check.
    const auto seen = server.requests();
    // One request for each row also shows that a helper does not ask again after an error status
    // such as 503.
    ASSERT_EQ(seen.size(), answers.size());
    for (const auto& request : seen) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/tiko-mer?version");
    }
}

// Texts that Qt or the JSON reader word: the helper passes on exactly what this process says.
TEST(VersionCheckHelper, FailsWithTheTextsOfTheCheckInThisProcess) {
    // The first address answers with a body that is not JSON; the second has nothing listening.
    LoopbackServer server;
    server.respondWith({200, "plain text", "text/plain"});
    const std::string urls[] = {
        server.baseUrl() + "/tiko-mer?version",
        "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/tiko-mer?version",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        // The expected text is taken from a check made here in the same run, so the test does not
        // depend on the exact wording of the libraries.
        const auto here = check_for_update(askingAt(url));
        ASSERT_FALSE(here);
        EXPECT_EQ(outcomeOf(checkInHelperProcess(theProgram(), askingAt(url))), outcomeOf(here));
    }
}

// The companion's check and the settings window's may run at once, each on a worker thread.
TEST(VersionCheckHelper, ChecksAtOnceOnWorkerThreads) {
    LoopbackServer server;
    server.respondWith(
        {200, R"({"version":")" + test::ProgramVersions::ofTheProgram().nextMajor() + "\"}"});
    const VersionCheckOptions options = askingAt(server.baseUrl() + "/tiko-mer?version");
    // Each worker writes to a slot of its own, so no lock is needed.
    std::string answers[3];
    QThreadPool pool;
    for (auto& answer : answers) {
        pool.start([&answer, &options] {
            answer = outcomeOf(checkInHelperProcess(theProgram(), options));
        });
    }
    // Has to come before the answers are read: until then the workers may still be writing them.
    pool.waitForDone();
    for (const auto& answer : answers) {
        EXPECT_EQ(answer, "true");
    }
    // Three separate requests: checks started this way are not merged, unlike those that go
    // through JoinedVersionCheck.
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST(VersionCheckHelper, AHelperPastItsDeadlineIsEndedAndTheCheckHasTimedOut) {
    LoopbackServer server;
    CannedResponse silent;
    silent.neverAnswer = true;
    server.respondWith(silent);
    const VersionCheckOptions options = askingAt(server.baseUrl() + "/tiko-mer?version");
    VersionCheckHelper helper = theProgram();
    // Shorter than the time limit of the request inside the helper, so it is the waiting side that
    // gives up first.
    helper.deadline = 1s;
    const auto started = std::chrono::steady_clock::now();
    const auto r = checkInHelperProcess(helper, options);
    const auto took = std::chrono::steady_clock::now() - started;
    // The same text as a timeout in this process, so a caller need not tell the two apart.
    EXPECT_EQ(outcomeOf(r), "error error sending request for url (" + options.endpointUrl +
                                "): operation timed out");
    // Shows that the helper was given its full deadline and did not fail early for another reason.
    EXPECT_GE(took, 1s);
    // Well before the helper's own five seconds would have run out.
    EXPECT_LT(took, 3s);
}

TEST(VersionCheckHelper, AHelperThatCannotStartIsAnError) {
    VersionCheckHelper helper;
    // The folder is missing as well as the program, so the start itself fails and the address is
    // never asked.
    helper.program = (std::filesystem::temp_directory_path() / "no-such-dir" / "tiko-mer").string();
    const auto r = checkInHelperProcess(helper, askingAt("http://127.0.0.1:1/tiko-mer?version"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().rfind("could not start the version check: ", 0), 0u) << r.error();
}

#ifndef _WIN32
// Stand-ins for a helper gone wrong: small scripts, started with the helper's option.
TEST(VersionCheckHelper, AHelperGoneWrongIsAnError) {
    struct Row {
        const char* name;
        const char* script;
        const char* error;
    };
    // `yes` prints without end, so the reading side must stop by itself. The "fails" row prints a
    // valid answer first, yet exit status 3 must outweigh it. The "crashes" row ends itself by a
    // signal and so has no exit status to report.
    const Row rows[] = {
        {"prints nonsense", "echo \"$1\"", "the version check gave an unreadable answer"},
        {"says nothing", "true", "the version check gave an unreadable answer"},
        {"says far too much", "yes '{\"newer\":true}'",
         "the version check gave an unreadable answer"},
        {"fails", "echo '{\"newer\":true}'; exit 3", "the version check ended with status 3"},
        {"crashes", "kill -SEGV $$", "the version check ended abnormally"},
    };
    test::ScratchDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto path = dir / (std::string(row.name) + ".sh");
        // The stream is a temporary, closed at the end of this statement. That matters: Linux can
        // refuse to run a file that is still open for writing.
        std::ofstream(path) << "#!/bin/sh\n" << row.script << "\n";
        // A newly written file is not executable; owner_all adds that permission.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        VersionCheckHelper helper;
        helper.program = path.string();
        EXPECT_EQ(outcomeOf(checkInHelperProcess(helper, askingAt("http://127.0.0.1:1/"))),
                  std::string("error ") + row.error);
    }
}
#endif

} // namespace
} // namespace tiko::update
