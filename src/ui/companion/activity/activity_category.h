#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tiko::ui {

// The coarse kind of work an application stands for, as comments and category rules name it.
enum class ActivityCategory {
    Coding,
    Terminal,
    Design,
    Writing,
    Media,
    Chat,
    Gaming,
    Browser,
    Other
};

// "coding", "terminal", ..., "other".
std::string_view categoryName(ActivityCategory category);

// The first category with a pattern contained in "{appName} {processName}" (lower case); a
// browser showing a known site (by its title) counts as that site's category.
ActivityCategory categorizeActivity(std::string_view appName, std::string_view processName,
                                    const std::optional<std::string>& title);

// Media plays when the category is media, or the application or title names a player or says
// it is playing.
bool isMediaPlaying(ActivityCategory category, std::string_view appName,
                    const std::optional<std::string>& title);

} // namespace tiko::ui
