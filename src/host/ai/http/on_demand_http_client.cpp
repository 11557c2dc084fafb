#include "on_demand_http_client.h"

#include "host/lib/program_module_folder.h"

#include <utility>

namespace tiko::net {

OnDemandHttpClient::OnDemandHttpClient(std::filesystem::path moduleFolder)
    : moduleFolder_(std::move(moduleFolder)) {}

void OnDemandHttpClient::load() {
    if (moduleFolder_.empty()) {
        loadError_ = "the program's own folder is not known";
        return;
    }
    // Qt Network keeps threads and global state for the rest of the run: once loaded, it stays.
    auto module =
        SharedModule::open(moduleFolder_, kNetModuleName, SharedModule::Lifetime::WholeRun);
    if (!module) {
        loadError_ = module.error();
        return;
    }
    const auto send = module->function<SendHttpRequestFn>(kSendHttpRequestSymbol);
    if (!send) {
        loadError_ = moduleFile(moduleFolder_, kNetModuleName).string() + " has no " +
                     kSendHttpRequestSymbol;
        return;
    }
    module_ = std::move(module.value());
    send_ = send;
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
    static OnDemandHttpClient client(host::runningProgramModuleFolder());
    return client.send(request);
}

} // namespace tiko::net
