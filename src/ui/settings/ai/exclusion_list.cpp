/*
 * Reads and rebuilds the one list of strings that holds both excluded programs and excluded
 * keywords, told apart by a prefix. The editing functions keep the program entries of the old list
 * but take the keywords from the given text, then join the two without duplicates. The input list
 * is left untouched; the caller gets a new one.
 */
#include "exclusion_list.h"

#include "ui/shared/settings/js_values.h"

#include <algorithm>
#include <iterator>

namespace tiko::ui::settings_ai {

namespace {

bool isAppEntry(std::string_view entry) {
    return entry.starts_with(kAppEntryPrefix);
}

std::vector<std::string> appEntries(const std::vector<std::string>& excluded) {
    std::vector<std::string> out;
    std::copy_if(excluded.begin(), excluded.end(), std::back_inserter(out),
                 [](const std::string& e) { return isAppEntry(e); });
    return out;
}

// Keeps the order of first occurrence and compares exactly, so "Bank" and "bank" both stay. For
// example {"app:a", "app:a"} joined with {"bank"} gives {"app:a", "bank"}. Each entry is searched
// for in the output so far, which is quadratic work.
std::vector<std::string> joinUnique(std::vector<std::string> first,
                                    const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    std::vector<std::string> out;
    for (auto& entry : first) {
        if (std::find(out.begin(), out.end(), entry) == out.end()) {
            out.push_back(std::move(entry));
        }
    }
    return out;
}

} // namespace

std::vector<std::string> excludedAppIds(const std::vector<std::string>& excluded) {
    std::vector<std::string> ids;
    for (const auto& entry : appEntries(excluded)) {
        ids.push_back(entry.substr(kAppEntryPrefix.size()));
    }
    return ids;
}

std::string keywordText(const std::vector<std::string>& excluded) {
    std::string text;
    for (const auto& entry : excluded) {
        if (isAppEntry(entry)) {
            continue;
        }
        // The line break is written before an entry, not after it, so the text does not end in an
        // empty line.
        if (!text.empty()) {
            text += '\n';
        }
        text += entry;
    }
    return text;
}

std::vector<std::string> splitKeywords(std::string_view text) {
    std::vector<std::string> keywords;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the final piece is closed too.
    // "slack, bank\n" is cut at 5, 11 and 12: "slack", then " bank" trimmed to "bank", then an
    // empty piece that is dropped.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == ',') {
            std::string piece = values::trim(text.substr(start, i - start));
            if (!piece.empty()) {
                keywords.push_back(std::move(piece));
            }
            start = i + 1;
        }
    }
    return keywords;
}

// The old keywords in the list are ignored: an empty text therefore removes them all and leaves
// only the programs.
std::vector<std::string> withKeywords(const std::vector<std::string>& excluded,
                                      std::string_view text) {
    return joinUnique(appEntries(excluded), splitKeywords(text));
}

std::vector<std::string> withApp(const std::vector<std::string>& excluded, std::string_view appId,
                                 std::string_view text) {
    auto apps = appEntries(excluded);
    // Adding a program that is already listed changes nothing, since joinUnique drops the second
    // copy and the first keeps its place.
    apps.push_back(std::string(kAppEntryPrefix) + std::string(appId));
    return joinUnique(std::move(apps), splitKeywords(text));
}

std::vector<std::string> withoutApp(const std::vector<std::string>& excluded,
                                    std::string_view appId, std::string_view text) {
    auto apps = appEntries(excluded);
    const std::string removed = std::string(kAppEntryPrefix) + std::string(appId);
    // Removes every copy of the exact entry; an id that is not listed leaves the programs as they
    // are.
    std::erase(apps, removed);
    return joinUnique(std::move(apps), splitKeywords(text));
}

} // namespace tiko::ui::settings_ai
