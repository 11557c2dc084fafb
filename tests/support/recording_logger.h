/*
 * Collects log records in memory in the order they are written, so that a test can compare whole
 * records or only their texts.
 */
#pragma once

#include "host/logging/logger.h"

#include <string>
#include <vector>

namespace tiko::test {

// Keeps every record at or above its threshold, for checking what a routine logged.
class RecordingLogger final : public log::Logger {
public:
    struct Record {
        log::Level level;
        std::string target;
        std::string message;
        bool operator==(const Record&) const = default;
    };

    explicit RecordingLogger(log::Level threshold = log::Level::Trace)
        : threshold_(threshold) {}

    // A level passes when its number is no greater than the threshold's. write() does not repeat
    // this check.
    bool enabled(log::Level level) const override {
        return static_cast<int>(level) <= static_cast<int>(threshold_);
    }
    // The views are copied into strings, so a record stays valid after the caller's buffers are
    // gone.
    void write(log::Level level, std::string_view target, std::string_view message) override {
        records.push_back({level, std::string(target), std::string(message)});
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& r : records) {
            out.push_back(r.message);
        }
        return out;
    }

    std::vector<Record> records;

private:
    log::Level threshold_;
};

} // namespace tiko::test
