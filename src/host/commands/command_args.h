#pragma once

#include "base/result.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tiko::host {

// Key order is part of every record's contract, so the command surface keeps insertion order.
using Json = nlohmann::ordered_json;

// A command argument that is missing or of the wrong shape. Its text is the one pages see:
// "invalid args `key` for command `name`: reason".
class ArgumentError : public std::runtime_error {
public:
    ArgumentError(const std::string& command, const std::string& key, const std::string& reason);
};

// Describes a JSON value the way argument errors name it: "integer `5`", "string \"x\"", ...
std::string describeJsonValue(const Json& value);

// A count the host takes as an unsigned 32-bit number: any whole JSON number in range, whether
// the parser stored it signed, unsigned or as a double (callers shaped by JavaScript send 1500.0
// as readily as 1500). Otherwise the reason, worded as argument errors word it.
Result<std::uint32_t> readU32(const Json& value);

// Typed access to one command's named arguments. Every accessor throws ArgumentError.
class CommandArgs {
public:
    CommandArgs(std::string command, const Json& args);

    const std::string& command() const { return command_; }
    const Json& raw() const { return args_; }

    std::string string(const std::string& key) const;
    bool boolean(const std::string& key) const;
    std::vector<std::string> stringList(const std::string& key) const;
    // Absent or null gives nothing.
    std::optional<std::string> optionalString(const std::string& key) const;
    std::optional<std::uint32_t> optionalU32(const std::string& key) const;
    // Any JSON object; `typeName` names it in the error ("struct ActivityCommentRequest").
    const Json& object(const std::string& key, const std::string& typeName) const;
    // Any JSON array; elements are checked by the command.
    const Json& array(const std::string& key) const;

    [[noreturn]] void fail(const std::string& key, const std::string& reason) const;

private:
    const Json& require(const std::string& key) const;
    [[noreturn]] void wrongType(const std::string& key, const Json& value,
                                const std::string& expected) const;

    std::string command_;
    const Json& args_;
};

} // namespace tiko::host
