#include "version.h"

#include "base/unicode/unicode_text.h"

#include <limits>

namespace tiko::update {

namespace {

bool parseNumber(std::string_view part, std::uint64_t& out) {
    if (part.empty())
        return false;
    std::uint64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checked before multiplying, because unsigned arithmetic would wrap silently: after
        // 1844674407370955161 a digit 5 still fits, while 6 is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

} // namespace

Result<ParsedVersion> parse_version(const std::string& text) {
    const std::string trimmed = text::trimWhiteSpace(text);
    std::string_view rest = trimmed;
    while (!rest.empty() && rest.front() == 'v')
        rest.remove_prefix(1);
    // Pre-release and build suffixes are dropped, so 1.4.0-beta.1 compares equal to 1.4.0.
    if (const auto cut = rest.find_first_of("-+"); cut != std::string_view::npos) {
        rest = rest.substr(0, cut);
    }
    ParsedVersion v;
    std::uint64_t* fields[] = {&v.major, &v.minor, &v.patch};
    std::size_t index = 0;
    std::size_t start = 0;
    bool valid = true;
    while (valid) {
        const auto dot = rest.find('.', start);
        const std::string_view part = rest.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The index test comes first so that a fourth part cannot index past the array; "1.4."
        // fails here on its empty last part.
        valid = index < 3 && parseNumber(part, *fields[index]);
        ++index;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (!valid || index != 3) {
        return Result<ParsedVersion>::failure("`" + trimmed + "` is not a version");
    }
    return v;
}

Result<bool> is_newer_version(const std::string& current, const std::string& latest) {
    const std::string trimmed = text::trimWhiteSpace(latest);
    if (trimmed.empty()) {
        return Result<bool>::failure("The version endpoint returned an empty version");
    }
    const auto latestVersion = parse_version(trimmed);
    if (!latestVersion)
        return Result<bool>::failure(latestVersion.error());
    const auto currentVersion = parse_version(current);
    if (!currentVersion)
        return Result<bool>::failure(currentVersion.error());
    // Compares numerically from major down: 1.10.0 is newer than 1.9.9, and equal versions give
    // false.
    return latestVersion.value().tie() > currentVersion.value().tie();
}

} // namespace tiko::update
