#include "on_demand_http_client.h"

#include "base/program_module_folder.h"

#include <utility>

namespace tiko::net {

OnDemandHttpClient::OnDemandHttpClient(std::filesystem::path moduleFolder)
    : moduleFolder_(std::move(moduleFolder)) {}

void OnDemandHttpClient::load() {
    // Qt Network keeps threads and global state for the rest of the run: once loaded, it stays.
    auto module =
        SharedModule::open(moduleFolder_, kNetModuleName, SharedModule::Lifetime::WholeRun);
    if (!module) {
        loadError_ = module.error();
        return;
    }
    const auto send = module->entry<SendHttpRequestFn>(kSendHttpRequestSymbol);
    if (!send) {
        loadError_ = send.error();
        return;
    }
    module_ = std::move(module.value());
    send_ = send.value();
}

HttpResponse OnDemandHttpClient::send(const HttpRequest& request) {
    // call_once also orders the first load before every later read of its outcome.
    std::call_once(loadOnce_, [this] { load(); });
    HttpResponse response;
    if (!send_) {
        response.failure = HttpFailure::Transport;
        response.errorText = "The network module is not available: " + loadError_;
        return response;
    }
    send_(&request, &response);
    return response;
}

HttpResponse sendHttpRequest(const HttpRequest& request) {
    // Made on the first request, when the application object that knows the program's path
    // exists; thread-safe like every function-local static.
    static OnDemandHttpClient client(runningProgramModuleFolder());
    return client.send(request);
}

} // namespace tiko::net
