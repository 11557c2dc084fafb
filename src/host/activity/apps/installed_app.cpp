/*
 * Turns paths and display names into app records, reduces them to a sorted catalogue and writes
 * that as JSON. makeInstalledApp() uses the lower-cased path as the id, which finishCatalogue()
 * relies on to find duplicates and to break ties in the order. Apart from that,
 * canonical_app_name() shortens a name to a key of lower-case ASCII letters and digits.
 */
#include "installed_app.h"

#include "base/unicode/unicode_text.h"
#include "host/activity/foreground_window.h"
#include "host/activity/privacy/privacy_filter.h"

#include <algorithm>
#include <array>
#include <set>

namespace tiko::activity {

namespace {

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Expects lower-case text and splits it at whatever is no ASCII letter or digit: "64-bit" gives
// "64" and "bit", and the first is enough. Any two-letter piece counts as a language, so "en-us"
// matches too, while "beta" does not.
bool isArchitectureOrLanguageTag(std::string_view qualifier) {
    static constexpr std::array<std::string_view, 6> kArch = {"32",    "64",  "amd64",
                                                              "arm64", "x86", "x64"};
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Runs one past the end so that the last piece is closed as well.
    for (std::size_t i = 0; i <= qualifier.size(); ++i) {
        if (i == qualifier.size() || !isAsciiAlnum(qualifier[i])) {
            pieces.push_back(qualifier.substr(start, i - start));
            start = i + 1;
        }
    }
    for (const auto piece : pieces) {
        if (std::find(kArch.begin(), kArch.end(), piece) != kArch.end())
            return true;
        if (piece.size() == 2 && isAsciiAlpha(piece[0]) && isAsciiAlpha(piece[1]))
            return true;
    }
    return false;
}

} // namespace

InstalledApp makeInstalledApp(std::string_view path, std::string_view displayName) {
    InstalledApp app;
    app.id = text::toLower(path);
    app.displayName = text::trimWhiteSpace(displayName);
    // Cut from the id, so it is lower-case too; a path without a last component gives the whole
    // id.
    app.executableName = lastPathComponent(app.id).value_or(app.id);
    return app;
}

std::vector<InstalledApp> finishCatalogue(std::vector<InstalledApp> candidates) {
    std::vector<InstalledApp> out;
    std::set<std::string> seen;
    for (auto& app : candidates) {
        if (is_sensitive_app(text::toLower(app.displayName), app.id))
            continue;
        // The first candidate with an id wins, so the order they come in decides which display
        // name is kept.
        if (!seen.insert(app.id).second)
            continue;
        out.push_back(std::move(app));
    }
    std::stable_sort(out.begin(), out.end(), [](const InstalledApp& a, const InstalledApp& b) {
        const std::string la = text::toLower(a.displayName);
        const std::string lb = text::toLower(b.displayName);
        // Ids are unique by now, so apps of the same name still have a fixed order.
        return la != lb ? la < lb : a.id < b.id;
    });
    return out;
}

nlohmann::ordered_json toJson(const std::vector<InstalledApp>& apps) {
    // Made an array from the start, so an empty catalogue is written as [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& app : apps) {
        nlohmann::ordered_json j;
        j["id"] = app.id;
        j["displayName"] = app.displayName;
        j["executableName"] = app.executableName;
        list.push_back(std::move(j));
    }
    return list;
}

bool isAuxiliaryExecutable(std::string_view lowerStem) {
    static constexpr std::array<std::string_view, 10> kWords = {
        "uninstall", "unins",  "installer", "setup",  "update",
        "updater",   "helper", "crashpad",  "repair", "maintenance"};
    // Matches anywhere in the stem, so "unins000" is caught by "unins". The stem must already be
    // lower-case.
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view w) { return text::contains(lowerStem, w); });
}

std::string canonical_app_name(std::string_view name) {
    std::string s = text::toLower(text::trimWhiteSpace(name));

    if (const auto open = s.rfind('('); open != std::string::npos) {
        std::string_view qualifier = std::string_view(s).substr(open + 1);
        while (!qualifier.empty() && qualifier.back() == ')')
            qualifier.remove_suffix(1);
        // The name must end with the bracket: in "app (x86) tools" the tag is found, but the words
        // after it keep the name whole.
        if (isArchitectureOrLanguageTag(qualifier) && text::endsWith(s, ")")) {
            s.erase(open);
        }
    }

    if (const auto space = s.rfind(' '); space != std::string::npos) {
        const std::string_view version = std::string_view(s).substr(space + 1);
        // The dot is required: "editor 2.10" becomes "editor", while "editor 2024" keeps its
        // number.
        const bool isVersion = !version.empty() && version.find('.') != std::string_view::npos &&
                               std::all_of(version.begin(), version.end(), [](char c) {
                                   return (c >= '0' && c <= '9') || c == '.';
                               });
        if (isVersion) {
            s = text::trimWhiteSpaceEnd(s.substr(0, space));
        }
    }

    // The space belongs to the prefix, so a longer word that merely begins the same way is kept.
    // At most one vendor word goes.
    if (text::startsWith(s, "microsoft ")) {
        s = text::trimWhiteSpace(s.substr(10));
    } else if (text::startsWith(s, "mozilla ")) {
        s = text::trimWhiteSpace(s.substr(8));
    }

    std::string out;
    for (char c : s) {
        // Bytes of non-ASCII letters are dropped as well, so a name wholly in another script gives
        // an empty result.
        if (isAsciiAlnum(c))
            out.push_back(c);
    }
    return out;
}

} // namespace tiko::activity
