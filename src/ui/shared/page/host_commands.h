#pragma once

#include "base/result.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace tiko::ui {

// Named host commands with JSON arguments; the reply comes exactly once, at once or later.
// host::CommandDispatcher is the real one.
class HostCommands {
public:
    using Json = nlohmann::ordered_json;
    using Reply = std::function<void(Result<Json>)>;
    virtual ~HostCommands() = default;
    virtual void invoke(const std::string& name, const Json& args, Reply reply) = 0;
};

} // namespace tiko::ui
