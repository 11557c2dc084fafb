#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace tiko::ui {

// The page's own count of comments asked for today, so that a reached daily cap stops asking
// without a round trip. The host keeps the authoritative count; this one only ever catches up.
class DailyCallCount {
public:
    explicit DailyCallCount(std::string localDate)
        : date_(std::move(localDate)) {}

    // A new local date starts from zero.
    void rollTo(const std::string& localDate) {
        if (localDate != date_) {
            date_ = localDate;
            calls_ = 0;
        }
    }
    void countCall(const std::string& localDate) {
        rollTo(localDate);
        ++calls_;
    }
    // The host's count for a date; only today's counts, and only when it is ahead.
    void adopt(const std::string& answeredDate, std::int64_t count, const std::string& today) {
        if (answeredDate == today) {
            rollTo(today);
            calls_ = std::max(calls_, count);
        }
    }
    // A cap of 0 means no cap.
    bool reached(int maxCallsPerDay) const {
        return maxCallsPerDay > 0 && calls_ >= maxCallsPerDay;
    }
    std::int64_t calls() const { return calls_; }
    const std::string& date() const { return date_; }

private:
    std::string date_;
    std::int64_t calls_ = 0;
};

} // namespace tiko::ui
