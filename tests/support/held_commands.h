#pragma once

#include "ui/shared/page/host_commands.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tiko::test {

// Host commands whose replies wait until the test gives them, in any order: calls are known by
// the order they were made in.
struct HeldCommands final : ui::HostCommands {
    struct Call {
        std::string name;
        Json args;
        Reply reply; // empty once answered
    };

    void invoke(const std::string& name, const Json& args, Reply reply) override {
        calls.push_back({name, args, std::move(reply)});
    }

    // The calls of that command, oldest first.
    std::vector<Call*> callsOf(const std::string& name) {
        std::vector<Call*> found;
        for (Call& call : calls) {
            if (call.name == name) {
                found.push_back(&call);
            }
        }
        return found;
    }

    // Answers the `index`-th call of `name` (0 is the first made).
    void answer(const std::string& name, std::size_t index, Result<Json> result) {
        const std::vector<Call*> made = callsOf(name);
        ASSERT_LT(index, made.size()) << "no call " << index << " of " << name;
        ASSERT_TRUE(made[index]->reply) << "call " << index << " of " << name << " was answered";
        Reply reply = std::move(made[index]->reply);
        made[index]->reply = nullptr;
        reply(std::move(result));
    }

    std::vector<Call> calls;
};

} // namespace tiko::test
