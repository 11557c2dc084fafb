#pragma once

// Small value rules shared by the settings document and the schedule records, matching how the
// stored values were written by earlier releases: whitespace trimming as JavaScript does it,
// rounding half up, and "finite number" tests on JSON values.

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tiko::values {

// Removes leading and trailing white space: ASCII blanks and the Unicode space separators,
// line separators, no-break spaces and the byte order mark.
std::string trim(std::string_view text);

// Rounds half up (2.5 gives 3, -2.5 gives -2), like Math.round.
inline double roundHalfUp(double x) {
    return std::floor(x + 0.5);
}

// A JSON number that is not NaN or infinite (booleans and numeric texts are not numbers).
template <typename J>
bool isFiniteNumber(const J& v) {
    return v.is_number() && std::isfinite(v.template get<double>());
}

// A number as JSON: whole values within the exactly representable range are written as
// integers (1, not 1.0), so stored documents read the same as those written by earlier
// releases.
nlohmann::ordered_json numberJson(double value);

} // namespace tiko::values
