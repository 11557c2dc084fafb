/*
 * Turns one command's JSON arguments into typed C++ values, or throws an ArgumentError whose text
 * the dispatcher hands back as the command's error. The required accessors go through require()
 * and then test the JSON type themselves, while the optional ones look the key up directly, so
 * that absent and null both count as not given. The argument object is held by reference and not
 * copied: it must outlive the CommandArgs, and the references from raw(), object() and array()
 * point into it.
 */
#include "command_args.h"

#include <cmath>
#include <limits>

namespace tiko::host {

ArgumentError::ArgumentError(const std::string& command, const std::string& key,
                             const std::string& reason)
    : std::runtime_error("invalid args `" + key + "` for command `" + command + "`: " + reason) {}

// Numbers, booleans and strings carry their value into the text, arrays and objects only their
// kind. dump() already puts quotes and escapes around a string, so that case adds no backticks.
std::string describeJsonValue(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
        return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
        return "string " + value.dump();
    case Json::value_t::array:
        return "sequence";
    case Json::value_t::object:
        return "map";
    default:
        return "value";
    }
}

Result<std::uint32_t> readU32(const Json& value) {
    using R = Result<std::uint32_t>;
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    // This test has to come before the signed one: is_number_integer() is also true for unsigned
    // values, and one above the signed 64-bit range would turn negative when read as int64.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n <= kMax
                   ? R(static_cast<std::uint32_t>(n))
                   : R::failure("invalid value: " + describeJsonValue(value) + ", expected u32");
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n >= 0 && n <= kMax
                   ? R(static_cast<std::uint32_t>(n))
                   : R::failure("invalid value: " + describeJsonValue(value) + ", expected u32");
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // A fraction (or NaN) is not a count at all; a whole number out of range is a count
        // that does not fit.
        if (!(std::trunc(d) == d)) {
            // NaN lands here because it never equals itself, which is why the test is written as a
            // negated equality. 1500.5 truncates to 1500, differs, and is refused as a type;
            // infinity passes and is caught by the range test below.
            return R::failure("invalid type: " + describeJsonValue(value) + ", expected u32");
        }
        if (d < 0 || d > static_cast<double>(kMax)) {
            return R::failure("invalid value: " + describeJsonValue(value) + ", expected u32");
        }
        // The range test comes first because converting a double that does not fit the integer
        // type is undefined behaviour. 1500.0 gives 1500, and -0.0 gives 0.
        return static_cast<std::uint32_t>(d);
    }
    return R::failure("invalid type: " + describeJsonValue(value) + ", expected u32");
}

namespace {
const Json& emptyObject() {
    // Static because CommandArgs keeps a reference to it; a temporary would be gone once the
    // constructor ends.
    static const Json empty = Json::object();
    return empty;
}
} // namespace

// Arguments that are null, an array or another non-object count as an empty object: a required key
// is then reported missing and an optional one gives nothing.
CommandArgs::CommandArgs(std::string command, const Json& args)
    : command_(std::move(command))
    , args_(args.is_object() ? args : emptyObject()) {}

void CommandArgs::fail(const std::string& key, const std::string& reason) const {
    throw ArgumentError(command_, key, reason);
}

// A key that is present with null passes here; the caller's type test then refuses it with
// "invalid type: null, expected a string" or the like.
const Json& CommandArgs::require(const std::string& key) const {
    const auto it = args_.find(key);
    if (it == args_.end()) {
        fail(key, "command " + command_ + " missing required key " + key);
    }
    return *it;
}

void CommandArgs::wrongType(const std::string& key, const Json& value,
                            const std::string& expected) const {
    fail(key, "invalid type: " + describeJsonValue(value) + ", expected " + expected);
}

std::string CommandArgs::string(const std::string& key) const {
    const Json& v = require(key);
    if (!v.is_string()) {
        wrongType(key, v, "a string");
    }
    return v.get<std::string>();
}

bool CommandArgs::boolean(const std::string& key) const {
    const Json& v = require(key);
    if (!v.is_boolean()) {
        wrongType(key, v, "a boolean");
    }
    return v.get<bool>();
}

std::vector<std::string> CommandArgs::stringList(const std::string& key) const {
    const Json& v = require(key);
    if (!v.is_array()) {
        wrongType(key, v, "a sequence");
    }
    std::vector<std::string> out;
    out.reserve(v.size());
    for (const auto& item : v) {
        if (!item.is_string()) {
            // One bad element fails the whole list. The error describes that element but is filed
            // under the list's key, without its index. An empty array is fine and gives an empty
            // list.
            wrongType(key, item, "a string");
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::optional<std::string> CommandArgs::optionalString(const std::string& key) const {
    const auto it = args_.find(key);
    if (it == args_.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        wrongType(key, *it, "a string");
    }
    return it->get<std::string>();
}

std::optional<std::uint32_t> CommandArgs::optionalU32(const std::string& key) const {
    const auto it = args_.find(key);
    if (it == args_.end() || it->is_null()) {
        return std::nullopt;
    }
    Result<std::uint32_t> n = readU32(*it);
    if (!n) {
        // Wraps the reason with key and command, as in "invalid args `maxTokens` for command
        // `test_ai_connection`: invalid value: integer `-1`, expected u32".
        fail(key, n.error());
    }
    return n.value();
}

// Checks only that the value is an object; its members are left to the caller.
const Json& CommandArgs::object(const std::string& key, const std::string& typeName) const {
    const Json& v = require(key);
    if (!v.is_object()) {
        wrongType(key, v, typeName);
    }
    return v;
}

const Json& CommandArgs::array(const std::string& key) const {
    const Json& v = require(key);
    if (!v.is_array()) {
        wrongType(key, v, "a sequence");
    }
    return v;
}

} // namespace tiko::host
