// The HTTP client as the programs reach it: through the network module, loaded on the first
// request from the module folder of this build.
#include "base/program_module_folder.h"
#include "base/shared_module.h"
#include "host/ai/http/http_client.h"
#include "host/ai/http/net_module.h"
#include "host/ai/http/on_demand_http_client.h"
#include "loopback_server.h"
#include "support/mapped_files.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace tiko::net {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackServer;

const fs::path kBuiltModules = TIKO_TEST_NET_MODULE_DIR;

// Asks by bare file name, so the folder a mapped module came from plays no part in the answer.
bool netModuleMapped() {
    return test::mapsFile(moduleFile(kBuiltModules, kNetModuleName).filename().string());
}

// Leaves the method unset, which the first test relies on when it expects GET. The extra header
// shows that request headers survive the way through the module.
HttpRequest getFrom(const LoopbackServer& server, const std::string& path) {
    HttpRequest request;
    request.url = server.baseUrl() + path;
    request.headers = {{"x-tiko", "through the module"}};
    request.timeout = std::chrono::seconds(10);
    return request;
}

// ctest runs every test in a process of its own, so the module is not mapped before this one
// makes its first request.
TEST(NetworkModule, IsLoadedOnTheFirstRequestAndCarriesIt) {
    LoopbackServer server;
    server.respondWith({200, R"({"version":"9.9.9"})"});
    OnDemandHttpClient client(kBuiltModules);
    // Has to stand before the first send: constructing the client must not load the module, and
    // afterwards that could no longer be told.
    EXPECT_FALSE(netModuleMapped());

    const HttpResponse response = client.send(getFrom(server, "/tiko-mer?version"));
    ASSERT_TRUE(response.ok()) << response.errorText;
    EXPECT_TRUE(netModuleMapped());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"version":"9.9.9"})");
    // The server's own record shows that method, target with its query, and header arrived
    // unchanged, which a good response alone would not prove.
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/tiko-mer?version");
    EXPECT_EQ(seen[0].header("x-tiko"), "through the module");
}

TEST(NetworkModule, FirstRequestsFromManyThreadsLoadItOnce) {
    LoopbackServer server;
    server.respondWith({200, "ok", "text/plain"});
    OnDemandHttpClient client(kBuiltModules);
    // Sized before the threads start, so the elements never move. Each thread writes only its own
    // element, and they are read after the joins, so no lock is needed.
    std::vector<HttpResponse> responses(6);
    std::vector<std::thread> threads;
    for (auto& response : responses) {
        threads.emplace_back([&] { response = client.send(getFrom(server, "/")); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& response : responses) {
        EXPECT_TRUE(response.ok()) << response.errorText;
        EXPECT_EQ(response.body, "ok");
    }
    EXPECT_EQ(server.requests().size(), responses.size());
}

// Failures found inside the module keep their own kind, InvalidUrl or Offline, and are not
// flattened into the Transport failure that stands for a module that cannot be loaded.
TEST(NetworkModule, ModuleErrorsComeBackAsTheyWouldWithoutIt) {
    OnDemandHttpClient client(kBuiltModules);
    HttpRequest request;
    request.url = "ftp://127.0.0.1/";
    EXPECT_EQ(client.send(request).failure, HttpFailure::InvalidUrl);
    request.url = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/";
    EXPECT_EQ(client.send(request).failure, HttpFailure::Offline);
}

#ifndef _WIN32
// On Windows the tests are not beside the program, whose folder holds its modules there.
TEST(NetworkModule, TheProgramsRequestsFindItBesideTheExecutable) {
    // Paths compare by their spelling, so the build's definition has to name the folder just as
    // the running program works it out.
    EXPECT_EQ(runningProgramModuleFolder(), kBuiltModules);
    LoopbackServer server;
    server.respondWith({204, ""});
    // No client or folder is passed here, so the module has to be found from the program's own
    // location.
    const HttpResponse response = sendHttpRequest(getFrom(server, "/"));
    ASSERT_TRUE(response.ok()) << response.errorText;
    EXPECT_EQ(response.status, 204);
    EXPECT_TRUE(netModuleMapped());
}
#endif

// Covers a folder without the module and an empty path, which stands for a program folder that
// could not be found out. Both must give the common prefix and their own reason.
TEST(NetworkModule, WithoutTheModuleEveryRequestFailsWithTheReason) {
    test::ScratchDir empty;
    struct Row {
        fs::path folder;
        std::string reason;
    };
    const Row rows[] = {
        {empty.path(), moduleFile(empty.path(), kNetModuleName).string()},
        {fs::path(), "the program's own folder is not known"},
    };
    // A live server that would answer 200, so the empty record at the end proves that no request
    // got out some other way.
    LoopbackServer server;
    server.respondWith({200, "never sent"});
    for (const Row& row : rows) {
        OnDemandHttpClient client(row.folder);
        // The second attempt makes sure that a failed load is reported again with its reason, and
        // not only to the first caller.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const HttpResponse response = client.send(getFrom(server, "/"));
            EXPECT_EQ(response.failure, HttpFailure::Transport);
            EXPECT_EQ(response.errorText.rfind("The network module is not available: ", 0), 0u)
                << response.errorText;
            EXPECT_NE(response.errorText.find(row.reason), std::string::npos) << response.errorText;
        }
    }
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace tiko::net
