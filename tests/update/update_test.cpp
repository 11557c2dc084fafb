/*
 * Tests how versions are compared, what a check over HTTP makes of an answer, how overlapping
 * checks share one request, and which addresses are asked or opened. The HTTP tests set a canned
 * answer on a loopback server first and then run the real check against its address, so results
 * and the requests received can both be examined. Launching the project page goes through a
 * function the test passes in, which records the command instead of opening a browser.
 */
#include "announced_versions.h"
#include "host/update/joined_check.h"
#include "host/update/test_endpoint.h"
#include "host/update/update_commands.h"
#include "host/update/version.h"
#include "loopback_server.h"

#include <QtGlobal>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tiko::update {
namespace {

using testing::CannedResponse;
using testing::LoopbackServer;

// The comparison rules, against a fixed base rather than the program's own version: "1.3.10"
// against "1.3.7" is newer by number although not by text.
constexpr const char* kBase = "1.3.7";

// Beyond plain numbers, these rows fix what is tolerated around a version: surrounding white
// space, including the no-break space U+00A0 and the ideographic space U+3000, one or more leading
// "v", and a "-" or "+" suffix. The suffix does not hold a version back: 1.4.0-beta.1 counts as
// newer than 1.3.7.
TEST(Version, ComparedPartByPartAsNumbers) {
    const std::pair<const char*, bool> cases[] = {
        {"1.3.7", false},   {"1.3.8", true},           {"1.4.0", true},
        {"2.0.0", true},    {"1.3.6", false},          {"v1.4.0-beta.1", true},
        {" 1.3.10 ", true}, {"vv1.3.8+build.5", true}, {"\u00a01.4.0\u3000", true},
        {"1.2.99", false},  {"0.9.9", false},
    };
    for (const auto& [latest, newer] : cases) {
        const auto r = is_newer_version(kBase, latest);
        // Stops the test before value() is read from a failed result.
        ASSERT_TRUE(r) << latest << ": " << r.error();
        EXPECT_EQ(r.value(), newer) << latest;
    }
}

TEST(Version, Errors) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.4", "`1.4` is not a version"},
        {"V1.4.0", "`V1.4.0` is not a version"},
        {" 1.4.0.1 ", "`1.4.0.1` is not a version"},
        {"1..4", "`1..4` is not a version"},
        {"1.4.x", "`1.4.x` is not a version"},
        {"1.4.18446744073709551616", "`1.4.18446744073709551616` is not a version"},
        {"", "The version endpoint returned an empty version"},
        {" \t ", "The version endpoint returned an empty version"},
    };
    for (const auto& [latest, error] : cases) {
        const auto r = is_newer_version(kBase, latest);
        ASSERT_FALSE(r) << latest;
        EXPECT_EQ(r.error(), error);
    }
    // 2^64 - 1 is the largest value of a 64-bit part and must still parse exactly; with the
    // failing 2^64 row above it pins the limit from both sides.
    EXPECT_EQ(parse_version("18446744073709551615.0.1").value().major, 18446744073709551615u);
}

TEST(VersionCheck, AgainstALoopbackEndpoint) {
    LoopbackServer server;
    VersionCheckOptions options;
    options.endpointUrl = server.baseUrl() + "/tiko-mer?version";
    // The expected texts contain the address, so the table is built from the same options the
    // checks use. Each turn replaces the server's answer before it asks.
    for (const auto& [response, expected] : test::announcedVersions(options.endpointUrl)) {
        server.respondWith(response);
        const auto r = check_for_update(options);
        EXPECT_EQ(r ? r.value().dump() : "error " + r.error(), expected);
    }
    server.respondWith({200, "plain text", "text/plain"});
    const auto plain = check_for_update(options);
    ASSERT_FALSE(plain);
    // The wording after the prefix is the JSON reader's own, so only the start is compared:
    // rfind(text, 0) can match at position 0 alone, which makes it a starts-with test.
    EXPECT_EQ(plain.error().rfind("error decoding response body: ", 0), 0u) << plain.error();

    // The query has to reach the server along with the path.
    const auto seen = server.requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/tiko-mer?version");
}

TEST(VersionCheck, TimeOutAndNoConnection) {
    LoopbackServer server;
    CannedResponse silent;
    silent.neverAnswer = true;
    server.respondWith(silent);
    VersionCheckOptions options;
    options.endpointUrl = server.baseUrl() + "/tiko-mer?version";
    // Short, so that waiting for a server that never answers costs the test only 300 ms.
    options.timeout = std::chrono::milliseconds(300);
    EXPECT_EQ(check_for_update(options).error(),
              "error sending request for url (" + options.endpointUrl + "): operation timed out");

    // Nothing listens on this port, so the connection itself fails. The reason after the prefix is
    // left open and only printed when the comparison fails.
    options.endpointUrl =
        "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/tiko-mer?version";
    const auto refused = check_for_update(options);
    ASSERT_FALSE(refused);
    EXPECT_EQ(
        refused.error().rfind("error sending request for url (" + options.endpointUrl + "): ", 0),
        0u)
        << refused.error();
}

// Requests that arrive while a check is under way share it: the endpoint hears one request and
// every caller gets its answer, whichever of their works runs first. Once it has answered, the
// next request asks again.
TEST(VersionCheck, RequestsWhileOneRunsJoinIt) {
    LoopbackServer server;
    CannedResponse slow(200, R"({"version": "999.0.0"})");
    // Keeps the first check waiting long enough for the second thread to ask for its answer while
    // the request is still open.
    slow.answerAfter = std::chrono::milliseconds(300);
    server.respondWith(slow);
    VersionCheckOptions options;
    options.endpointUrl = server.baseUrl() + "/tiko-mer?version";
    // Counts calls of the wrapped check. It is atomic because the check runs on whichever thread
    // gets to it, not on the test's own.
    std::atomic<int> runs = 0;
    const auto joined = std::make_shared<JoinedVersionCheck>([&runs](const VersionCheckOptions& o) {
        ++runs;
        return check_for_update(o);
    });

    // As the settings window asks when it opens and again when it gains focus.
    auto opening = joined->join(options);
    // Both requests join before either work is run, so the sharing does not depend on how the two
    // threads are scheduled.
    auto focus = joined->join(options);
    std::string answers[2];
    std::thread first([&] { answers[0] = opening().value().dump(); });
    std::thread second([&] { answers[1] = focus().value().dump(); });
    first.join();
    second.join();
    EXPECT_EQ(answers[0], "true");
    EXPECT_EQ(answers[1], "true");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(server.requests().size(), 1u);

    // A failure is shared the same way, and is not kept for the next request.
    server.respondWith({500, "down"});
    // This time the works run one after the other on this thread: the first makes the request and
    // the second finds its outcome ready. Calling `joining` twice gives the same failure again
    // without another run, so `runs` goes from 1 to 2 only.
    auto failing = joined->join(options);
    auto joining = joined->join(options);
    const auto failed = failing();
    ASSERT_FALSE(failed);
    ASSERT_FALSE(joining());
    EXPECT_EQ(joining().error(), failed.error());
    EXPECT_EQ(runs, 2);
    // A different answer from both earlier ones: "false" can only come from a new request, not
    // from the kept "true" or the failure.
    server.respondWith({200, R"({"version": "0.0.1"})"});
    EXPECT_EQ(joined->join(options)().value().dump(), "false");
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(server.requests().size(), 3u);
}

// TIKO_MER_VERSION_ENDPOINT may point the check at a local server, never at another machine.
TEST(VersionCheck, TheTestEndpointIsTakenOnlyOnTheLoopbackInterface) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080/tiko-mer?version", true},
        {"http://[::1]:8080/tiko-mer?version", true},
        {"http://127.0.0.1", true},
        {"https://127.0.0.1:8080/tiko-mer?version", false},
        {"http://localhost:8080/tiko-mer?version", false},
        {"http://127.0.0.1.example.com/tiko-mer", false},
        {"http://127.0.0.1@example.com/tiko-mer", false},
        {"http://user@127.0.0.1/tiko-mer", false},
        {"http://example.com/127.0.0.1", false},
        {"http://10.1.2.3/tiko-mer", false},
        {"file:///tmp/tiko-mer", false},
        {"127.0.0.1:8080/tiko-mer", false},
        {"http://127.0.0.1:99999/", false},
    };
    for (const auto& [url, taken] : cases) {
        const auto r = loopbackVersionEndpoint(url);
        EXPECT_EQ(r.ok(), taken) << url;
        // An accepted address comes back unchanged; a refused one has no value to read.
        if (taken) {
            EXPECT_EQ(r.value(), url);
        }
    }
}

// What the program (and its version check's helper) makes of the variable at start.
TEST(VersionCheck, TheTestEndpointComesFromTheEnvironment) {
    struct Row {
        const char* value; // nullptr: not set
        std::string endpoint;
        std::string refused;
    };
    // An empty variable counts as not set. A refused address falls back to the built-in endpoint
    // and gives its reason through the callback; in the other rows `refused` stays empty.
    const Row rows[] = {
        {nullptr, versionEndpointUrl(), ""},
        {"", versionEndpointUrl(), ""},
        {"http://127.0.0.1:8080/tiko-mer?version", "http://127.0.0.1:8080/tiko-mer?version", ""},
        {"http://10.1.2.3/tiko-mer", versionEndpointUrl(),
         "only an http address on 127.0.0.1 or [::1] is accepted"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "not set");
        if (row.value) {
            qputenv(kVersionEndpointVariable, row.value);
        } else {
            qunsetenv(kVersionEndpointVariable);
        }
        // Made anew for each row, so a reason given for one cannot pass for that of the next.
        std::string refused;
        const auto options =
            versionCheckOptionsFromEnvironment([&](const std::string& why) { refused = why; });
        EXPECT_EQ(options.endpointUrl, row.endpoint);
        // The variable changes the address only; the time limit is the same in every row.
        EXPECT_EQ(options.timeout, std::chrono::milliseconds(5000));
        EXPECT_EQ(refused, row.refused);
    }
    // The environment belongs to the whole process, so the last row's address must not stay behind
    // for later tests.
    qunsetenv(kVersionEndpointVariable);
}

// The flag chooses between the page's "#updater" section and the page itself, and success is a
// JSON null.
TEST(ProjectPage, AddressesAndLaunch) {
    EXPECT_EQ(versionEndpointUrl(), "https://tiko.example.com/tiko-mer?version");
    std::vector<std::pair<std::string, std::vector<std::string>>> launched;
    const auto recorder = [&](const std::string& program, const std::vector<std::string>& args) {
        launched.emplace_back(program, args);
        return Status{};
    };
    EXPECT_EQ(open_project_page(true, recorder).value().dump(), "null");
    EXPECT_EQ(open_project_page(false, recorder).value().dump(), "null");
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0].first, "xdg-open");
    EXPECT_EQ(launched[0].second,
              std::vector<std::string>{"https://tiko.example.com/tiko-mer#updater"});
    EXPECT_EQ(launched[1].second, std::vector<std::string>{"https://tiko.example.com/tiko-mer"});

    // The launcher's own text has to reach the caller unchanged.
    const auto failing = [](const std::string&, const std::vector<std::string>&) {
        return Status::failure("No such file or directory");
    };
    EXPECT_EQ(open_project_page(true, failing).error(), "No such file or directory");
    // These two start real processes: a path that does not exist must be reported as a failure,
    // while `true` starts and ends at once.
    EXPECT_FALSE(launchDetached("/nonexistent/xdg-open", {"x"}));
    EXPECT_TRUE(launchDetached("true", {}));
}

} // namespace
} // namespace tiko::update
