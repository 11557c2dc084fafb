#pragma once

#include <string>
#include <string_view>
#include <vector>

// The entries of `ai.excludedApps`: "app:" followed by a catalogue id names an installed
// program; every other entry is a keyword. Each function returns the whole new list: the
// program entries first, then the keywords, each entry once (the first occurrence wins).
namespace tiko::ui::settings_ai {

inline constexpr std::string_view kAppEntryPrefix = "app:";

// The ids of the program entries, in list order.
std::vector<std::string> excludedAppIds(const std::vector<std::string>& excluded);

// The keywords, one per line, as the keyword text area shows them.
std::string keywordText(const std::vector<std::string>& excluded);

// The keywords of the text area: split at new lines and commas, trimmed, empty pieces dropped.
std::vector<std::string> splitKeywords(std::string_view text);

// The program entries followed by the keywords of `text`.
std::vector<std::string> withKeywords(const std::vector<std::string>& excluded,
                                      std::string_view text);

// The program entries, then `appId`, then the keywords of `text` (committed or not).
std::vector<std::string> withApp(const std::vector<std::string>& excluded, std::string_view appId,
                                 std::string_view text);

// The program entries without `appId`, then the keywords of `text`.
std::vector<std::string> withoutApp(const std::vector<std::string>& excluded,
                                    std::string_view appId, std::string_view text);

} // namespace tiko::ui::settings_ai
