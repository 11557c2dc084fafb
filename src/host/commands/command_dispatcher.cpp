#include "command_dispatcher.h"

#include <memory>
#include <stdexcept>

namespace tiko::host {

void CommandDispatcher::addSync(const std::string& name, SyncCommand command) {
    commands_[name] = Entry{std::move(command), {}};
}

void CommandDispatcher::addAsync(const std::string& name, AsyncCommand command) {
    commands_[name] = Entry{{}, std::move(command)};
}

std::vector<std::string> CommandDispatcher::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : commands_) {
        out.push_back(name);
    }
    return out;
}

bool CommandDispatcher::isAsync(const std::string& name) const {
    const auto it = commands_.find(name);
    return it != commands_.end() && static_cast<bool>(it->second.async);
}

void CommandDispatcher::replyLater(CommandReply reply, CommandResult result) {
    tasks_.postToMain([reply = std::move(reply), result = std::move(result)]() mutable {
        reply(std::move(result));
    });
}

void CommandDispatcher::invoke(const std::string& name, const Json& args, CommandReply reply) {
    const auto it = commands_.find(name);
    if (it == commands_.end()) {
        replyLater(std::move(reply), CommandResult::failure("Command " + name + " not found"));
        return;
    }
    const CommandArgs parsed(name, args);
    const Entry& entry = it->second;
    try {
        if (entry.sync) {
            // Run the command before the reply is handed on: should it throw, the reply must
            // still be here for the error below (argument order is the compiler's choice).
            CommandResult result = entry.sync(parsed);
            replyLater(std::move(reply), std::move(result));
            return;
        }
        AsyncWork work = entry.async(parsed);
        tasks_.runInBackground([this, work = std::move(work), reply = std::move(reply)]() mutable {
            CommandResult result = CommandResult::failure("");
            try {
                result = work();
            } catch (const std::exception& e) {
                result = CommandResult::failure(e.what());
            }
            replyLater(std::move(reply), std::move(result));
        });
    } catch (const std::exception& e) {
        // Argument errors and anything else a command body lets escape become its error text.
        replyLater(std::move(reply), CommandResult::failure(e.what()));
    }
}

} // namespace tiko::host
