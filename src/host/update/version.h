#pragma once

#include "base/result.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace tiko::update {

struct ParsedVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;

    auto tie() const { return std::tie(major, minor, patch); }
};

// "1.4.0", "v1.4.0-beta.1", " 1.3.10 " are versions; "1.4" and "V1.4.0" are not.
Result<ParsedVersion> parse_version(const std::string& text);

// Whether `latest` is strictly newer than `current`.
Result<bool> is_newer_version(const std::string& current, const std::string& latest);

} // namespace tiko::update
