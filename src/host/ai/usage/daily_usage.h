#pragma once

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tiko::ai {

// The per-day count of AI calls in "ai-usage.json". Only the last counted day is kept.
class DailyUsage {
public:
    explicit DailyUsage(std::filesystem::path appDataDir);

    // Calls counted on `date`; 0 when the file is missing, blank, unreadable as a record, or
    // holds another day. Fails only when an existing file cannot be read.
    Result<std::uint32_t> count(const std::string& date) const;
    // Adds one call to `date`, replacing any other day's record.
    Status increment(const std::string& date);

    std::filesystem::path file() const { return dir_ / "ai-usage.json"; }

private:
    std::filesystem::path dir_;
};

} // namespace tiko::ai
