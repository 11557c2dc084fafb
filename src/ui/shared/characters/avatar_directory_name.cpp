/*
 * Turns a display name into a folder name of plain ASCII and then looks for a variant that is
 * free. The base name is tried first, then numbered ones, and last one ending in the time.
 */
#include "ui/shared/characters/avatar_directory_name.h"

#include "base/device_names.h"
#include "base/unicode/unicode_text.h"

#include <algorithm>

namespace tiko::ui {
namespace {

constexpr std::size_t kMaxBaseLength = 40;
constexpr int kMaxNumberedTry = 999;

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string base36(std::int64_t value) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    auto n = static_cast<std::uint64_t>(value < 0 ? 0 : value);
    std::string out;
    // The body runs at least once, so 0 gives "0"; 36 gives "10".
    do {
        out.insert(out.begin(), kDigits[n % 36]);
        n /= 36;
    } while (n != 0);
    return out;
}

std::string baseName(std::string_view displayName) {
    std::string out;
    bool inRun = false;
    // This walks bytes, so a letter outside ASCII, several bytes in UTF-8, still makes a single
    // "-". " My Cat!! 2" becomes "-my-cat-2" here and "my-cat-2" after the trim.
    for (const char c : text::toLower(displayName)) {
        if (isNameCharacter(c)) {
            out += c;
            inRun = false;
        } else if (!inRun) {
            out += '-';
            inRun = true;
        }
    }
    const auto first = out.find_first_not_of('-');
    if (first == std::string::npos) {
        return "avatar";
    }
    out = out.substr(first, out.find_last_not_of('-') - first + 1);
    // The cut comes after the trim, so a name cut right behind a "-" keeps it at its end.
    return out.substr(0, kMaxBaseLength);
}

} // namespace

std::string newAvatarDirectoryName(std::string_view displayName,
                                   const std::vector<std::string>& taken, std::int64_t nowMs) {
    const auto isFree = [&taken](const std::string& name) {
        return !isReservedDeviceName(name) &&
               std::none_of(taken.begin(), taken.end(), [&name](const std::string& t) {
                   return text::equalsIgnoringAsciiCase(t, name);
               });
    };
    const std::string base = baseName(displayName);
    if (isFree(base)) {
        return base;
    }
    // Counting starts at 2 because the bare name stands for the first. The suffix is added after
    // the cut, so a numbered name can reach 44 characters.
    for (int n = 2; n <= kMaxNumberedTry; ++n) {
        const std::string numbered = base + "-" + std::to_string(n);
        if (isFree(numbered)) {
            return numbered;
        }
    }
    return base + "-" + base36(nowMs);
}

} // namespace tiko::ui
