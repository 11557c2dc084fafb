#include "privacy_filter.h"

#include "base/unicode/text_fold.h"
#include "base/unicode/unicode_text.h"
#include "linux_sensitive_windows.h"
#include "private_window_markers.h"
#include "title_sanitizer.h"

#include <array>

namespace tiko::activity {

namespace {

// Markers must be lower case and not empty: they are searched for in lower-cased names, and an
// empty one would match everything.
constexpr std::array<std::string_view, 15> kSensitiveAppMarkers = {
    "tiko-mer",    "tiko mer",          "lockapp.exe",   "logonui.exe", "credentialuibroker.exe",
    "loginwindow", "screensaverengine", "securityagent", "1password",   "bitwarden",
    "keepass",     "keepassxc",         "dashlane",      "lastpass",    "keychain access"};

constexpr std::array<std::string_view, 4> kPrivateTitleMarkers = {
    "inprivate", "incognito", "private browsing", "tor browser"};

ActiveWindowResult blocked(BlockReason reason) {
    ActiveWindowResult r;
    r.status = WindowStatus::Blocked;
    r.reason = reason;
    return r;
}

// The texts of a window in text::matchingForm, where look-alike letters and hidden characters
// no longer hide a marker or a user's keyword.
struct FoldedWindow {
    std::string display;
    std::string exe;
    std::string title;
};

FoldedWindow foldWindow(const ForegroundWindow& window) {
    return {text::matchingForm(window.displayName), text::matchingForm(window.executableName),
            window.title ? text::matchingForm(*window.title) : std::string()};
}

bool matchesFoldedKeyword(const std::string& rawEntry, const FoldedWindow& folded) {
    const std::string entry = text::matchingForm(rawEntry);
    return !entry.empty() &&
           (text::contains(folded.display, entry) || text::contains(folded.exe, entry) ||
            (!folded.title.empty() && text::contains(folded.title, entry)));
}

bool matchesUserEntry(const std::string& rawEntry, const ForegroundWindow& window,
                      const std::string& displayLower, const std::string& exeLower,
                      const std::string& titleLower, const FoldedWindow& folded) {
    const std::string entry = text::toLower(text::trimWhiteSpace(rawEntry));
    if (entry.empty()) {
        return false;
    }
    if (text::startsWith(entry, "app:")) {
        const std::string_view rest = std::string_view(entry).substr(4);
        if (rest.find_first_of("\\/") != std::string_view::npos) {
            return rest == window.appId;
        }
    }
    return text::contains(displayLower, entry) || text::contains(exeLower, entry) ||
           (!titleLower.empty() && text::contains(titleLower, entry)) ||
           matchesFoldedKeyword(entry, folded);
}

} // namespace

std::string_view blockReasonName(BlockReason reason) {
    switch (reason) {
    case BlockReason::PrivateTitle:
        return "private-title";
    case BlockReason::UserExcluded:
        return "user-excluded";
    case BlockReason::BuiltIn:
        break;
    }
    // Placed after the switch so that every path returns a name, with the built-in reason as the
    // fallback.
    return "built-in";
}

nlohmann::ordered_json ActiveWindowResult::toJson() const {
    nlohmann::ordered_json j;
    switch (status) {
    case WindowStatus::Unavailable:
        j["status"] = "unavailable";
        break;
    case WindowStatus::Blocked:
        j["status"] = "blocked";
        j["reason"] = std::string(blockReasonName(reason));
        break;
    case WindowStatus::Ok:
        j["status"] = "ok";
        j["appId"] = appId;
        j["appName"] = appName;
        j["processName"] = processName;
        // The key is written even without a title, as null, so an "ok" answer has the same keys
        // each time.
        j["title"] = title ? nlohmann::ordered_json(*title) : nlohmann::ordered_json(nullptr);
        break;
    }
    return j;
}

bool is_sensitive_app(std::string_view displayNameLower, std::string_view secondNameLower) {
    for (const auto marker : kSensitiveAppMarkers) {
        if (text::contains(displayNameLower, marker) || text::contains(secondNameLower, marker)) {
            return true;
        }
    }
    return false;
}

ActiveWindowResult applyPrivacyFilter(const std::optional<ForegroundWindow>& window,
                                      bool shareTitles,
                                      const std::vector<std::string>& userBlocklist) {
    if (!window) {
        return ActiveWindowResult{};
    }
    const std::string displayLower = text::toLower(window->displayName);
    const std::string exeLower = text::toLower(window->executableName);
    // The companion's own windows are recognised by process as well as by name, so a renamed
    // executable cannot make it comment on itself.
    const FoldedWindow folded = foldWindow(*window);
    if (window->ownProcess || is_sensitive_app(displayLower, exeLower) ||
        is_sensitive_app(folded.display, folded.exe)) {
        return blocked(BlockReason::BuiltIn);
    }
    const std::string titleLower = window->title ? text::toLower(*window->title) : std::string();
    // A password manager is not always its own program: a vault in a browser tab or a terminal
    // running one names it only in the window's title.
    if (!titleLower.empty() &&
        (is_sensitive_app(titleLower, {}) || is_sensitive_app(folded.title, {}))) {
        return blocked(BlockReason::BuiltIn);
    }
    // The folded title, where hidden characters and odd spacing no longer hide a prompt's name.
    if (isLinuxSensitiveWindow(*window, folded.title)) {
        return blocked(BlockReason::BuiltIn);
    }
    if (window->title) {
        for (const auto marker : kPrivateTitleMarkers) {
            if (text::contains(titleLower, marker)) {
                return blocked(BlockReason::PrivateTitle);
            }
        }
        // Browsers name their private windows in the user's language.
        if (namesPrivateWindow(folded.title)) {
            return blocked(BlockReason::PrivateTitle);
        }
    }
    for (const auto& entry : userBlocklist) {
        if (matchesUserEntry(entry, *window, displayLower, exeLower, titleLower, folded)) {
            return blocked(BlockReason::UserExcluded);
        }
    }
    ActiveWindowResult ok;
    ok.status = WindowStatus::Ok;
    ok.appId = window->appId;
    // The names go into the comment prompt and onto the screen: no escape sequence or bidi
    // override from a file name may come with them.
    ok.appName = text::withoutControlCharacters(window->displayName);
    ok.processName = text::withoutControlCharacters(window->executableName);
    if (shareTitles && window->title) {
        std::string clean = sanitizeTitle(*window->title);
        if (!clean.empty()) {
            ok.title = std::move(clean);
        }
    }
    return ok;
}

} // namespace tiko::activity
