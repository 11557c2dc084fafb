/*
 * Converts times of day between minutes, text and instants, and writes numbers in base 36.
 * Formatting and nextOccurrence pass their minutes through normalizeMinutes and so accept any
 * value, whereas parseTimeOfDay rejects what is out of range instead of wrapping it.
 */
#include "time_of_day.h"

#include "ui/shared/settings/js_values.h"

#include <cmath>

namespace tiko::schedules {

int normalizeMinutes(double minutes) {
    if (!std::isfinite(minutes)) {
        return 0;
    }
    // Rounding comes before wrapping, so 1439.6 becomes 1440 and then 0. fmod keeps the sign,
    // hence the correction for negative values below.
    const double r = std::fmod(values::roundHalfUp(minutes), 1440.0);
    return static_cast<int>(r < 0 ? r + 1440 : r);
}

std::string formatTimeOfDay(double minutes) {
    const int m = normalizeMinutes(minutes);
    const int h = m / 60;
    const int mm = m % 60;
    std::string out(5, '0');
    out[0] = static_cast<char>('0' + h / 10);
    out[1] = static_cast<char>('0' + h % 10);
    out[2] = ':';
    out[3] = static_cast<char>('0' + mm / 10);
    out[4] = static_cast<char>('0' + mm % 10);
    return out;
}

std::optional<int> parseTimeOfDay(std::string_view text) {
    const std::string t = values::trim(text);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t colon = t.find(':');
    // One or two characters before the colon and exactly two after it: "7:05" has its colon at 1
    // and size 4.
    if (colon == std::string::npos || colon == 0 || colon > 2 || t.size() != colon + 3) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i != colon && !digit(t[i])) {
            return std::nullopt;
        }
    }
    // With only digits left, and at most two of them, stoi cannot throw.
    const int hours = std::stoi(t.substr(0, colon));
    const int mins = std::stoi(t.substr(colon + 1));
    if (hours > 23 || mins > 59) {
        return std::nullopt;
    }
    return hours * 60 + mins;
}

std::int64_t nextOccurrence(int minutes, std::int64_t nowMs, const LocalTimeZone& zone) {
    const int m = normalizeMinutes(minutes);
    LocalDateTime at = toLocal(nowMs, zone);
    at.hour = m / 60;
    at.minute = m % 60;
    at.second = 0;
    at.millisecond = 0;
    const std::int64_t today = fromLocal(at, zone);
    // At exactly the wanted time the answer is the next day, so the result lies after nowMs.
    if (today > nowMs) {
        return today;
    }
    return fromLocal(nextDay(toLocal(today, zone)), zone);
}

std::string toBase36(std::int64_t value) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    if (value == 0) {
        return "0";
    }
    const bool negative = value < 0;
    // Negating as unsigned also handles the smallest int64, whose magnitude does not fit in a
    // signed value.
    std::uint64_t v =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string out;
    while (v > 0) {
        out.insert(out.begin(), digits[v % 36]);
        v /= 36;
    }
    return negative ? "-" + out : out;
}

} // namespace tiko::schedules
