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

    struct Reservation {
        enum class Outcome {
            Granted,      // counted before the call is made
            LimitReached, // nothing counted
            Unreadable,   // the file exists but could not be read; nothing counted
            Unrecorded,   // the count could not be saved; nothing counted
        };
        Outcome outcome = Outcome::Unrecorded;
        std::uint32_t countBefore = 0; // calls counted on the date before this one
        std::string error;             // for Unreadable and Unrecorded
    };
    // Counts one call on `date` before it is sent, unless `cap` (0: none) is reached. The check
    // and the count happen under a lock shared by every process, so that two callers can never
    // both take the last call of the day.
    Reservation reserve(const std::string& date, std::uint32_t cap);
    // Takes back a granted reservation whose call failed. Nothing to do when the record has
    // moved on to another day meanwhile.
    Status release(const std::string& date);

    std::filesystem::path file() const { return dir_ / "ai-usage.json"; }
    std::filesystem::path lockFile() const { return dir_ / "ai-usage.lock"; }

private:
    std::filesystem::path dir_;
};

} // namespace tiko::ai
