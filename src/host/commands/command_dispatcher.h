#pragma once

#include "base/result.h"
#include "command_args.h"
#include "task_runner.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tiko::host {

using CommandResult = Result<Json>;
using CommandReply = std::function<void(CommandResult)>;

// Reads its arguments and answers at once, on the main thread.
using SyncCommand = std::function<CommandResult(const CommandArgs&)>;
// Reads its arguments on the main thread and returns the work to run off it; the work's result
// is delivered back on the main thread.
using AsyncWork = std::function<CommandResult()>;
using AsyncCommand = std::function<AsyncWork(const CommandArgs&)>;

// The host's command surface: commands by name, one JSON object of arguments each, a JSON
// result or one error text. Replies always arrive later, on the main thread, never inside
// invoke() itself.
class CommandDispatcher {
public:
    explicit CommandDispatcher(TaskRunner& tasks)
        : tasks_(tasks) {}

    void addSync(const std::string& name, SyncCommand command);
    void addAsync(const std::string& name, AsyncCommand command);

    bool has(const std::string& name) const { return commands_.count(name) != 0; }
    std::vector<std::string> names() const;
    bool isAsync(const std::string& name) const;

    void invoke(const std::string& name, const Json& args, CommandReply reply);

private:
    struct Entry {
        SyncCommand sync;
        AsyncCommand async;
    };
    void replyLater(CommandReply reply, CommandResult result);

    TaskRunner& tasks_;
    std::map<std::string, Entry> commands_;
};

} // namespace tiko::host
