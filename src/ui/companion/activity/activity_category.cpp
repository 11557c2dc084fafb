/*
 * Sorts an application into a coarse category by looking for known name fragments in lower-cased
 * text, and judges from similar fragments whether media is playing. categorizeActivity tries the
 * application table first and turns to the window title only when that gives Browser.
 * isMediaPlaying takes the resulting category as input, so the categorisation comes first. All
 * matching is by plain substring, without regard to word boundaries.
 */
#include "activity_category.h"

#include "base/unicode/unicode_text.h"
#include "ui/shared/settings/js_values.h"

#include <array>
#include <vector>

namespace tiko::ui {
namespace {

// One table row. The patterns must be lower case, because the text they are sought in has been
// lowered and the search itself is case-sensitive.
struct Patterns {
    ActivityCategory category;
    std::vector<std::string_view> patterns;
};

// The first row with a pattern in the text wins, so the order of the rows is part of the rule.
const std::array<Patterns, 8> kAppPatterns = {{
    {ActivityCategory::Coding,
     {"code",     "vscode", "cursor",       "windsurf",     "zed",         "jetbrains",
      "intellij", "idea64", "pycharm",      "webstorm",     "rustrover",   "clion",
      "goland",   "rider",  "phpstorm",     "xcode",        "devenv",      "visual studio",
      "neovim",   "nvim",   "sublime_text", "sublime text", "antigravity", "kiro"}},
    {ActivityCategory::Terminal,
     {"windowsterminal", "windows terminal", "powershell", "pwsh", "cmd.exe", "iterm", "terminal",
      "warp", "alacritty", "wezterm", "kitty", "hyper", "mintty"}},
    {ActivityCategory::Design,
     {"figma", "blender", "photoshop", "illustrator", "gimp", "canva", "inkscape", "aseprite",
      "affinity"}},
    {ActivityCategory::Writing,
     {"notion", "obsidian", "winword", "microsoft word", "pages", "typora", "scrivener", "logseq"}},
    {ActivityCategory::Media,
     {"spotify", "vlc", "netflix", "apple music", "music", "twitch", "mpv"}},
    {ActivityCategory::Chat,
     {"discord", "slack", "teams", "whatsapp", "telegram", "messages", "signal"}},
    {ActivityCategory::Gaming,
     {"steam", "epicgameslauncher", "epic games", "roblox", "minecraft", "lutris"}},
    {ActivityCategory::Browser,
     {"chrome", "msedge", "edge", "firefox", "safari", "arc", "brave", "vivaldi", "opera"}},
}};

// Row order decides here too: a tab titled "Figma tutorial - YouTube" is Media, because the Media
// row comes before Design.
const std::array<Patterns, 4> kBrowserTitlePatterns = {{
    {ActivityCategory::Media,
     {"youtube", "netflix", "twitch", "spotify", "soundcloud", "prime video"}},
    {ActivityCategory::Writing, {"google docs", "notion", "overleaf"}},
    {ActivityCategory::Design, {"figma", "canva"}},
    {ActivityCategory::Coding, {"github", "gitlab", "stack overflow", "codepen", "codesandbox"}},
}};

// Indexed by the enum's value, so the names must stay in the order of ActivityCategory; a new
// category needs its name at the same position.
constexpr std::array<std::string_view, 9> kNames = {
    "coding", "terminal", "design", "writing", "media", "chat", "gaming", "browser", "other"};

constexpr std::array<std::string_view, 6> kPlayingMarkers = {"youtube", "spotify", "vlc",
                                                             "netflix", "twitch",  "playing"};
constexpr std::string_view kPlaySymbol = "\u25B6";

// A pattern may sit anywhere in the text, so "code" is also found in "vscode". Empty text matches
// none of the table patterns.
template <typename Texts>
bool containsAny(std::string_view text, const Texts& patterns) {
    for (const auto pattern : patterns) {
        if (text.find(pattern) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Gives nothing when no row matches, which leaves the fallback to the caller: Other for
// applications, Browser for titles.
template <std::size_t N>
std::optional<ActivityCategory> firstMatch(const std::array<Patterns, N>& table,
                                           std::string_view lowerText) {
    for (const auto& entry : table) {
        if (containsAny(lowerText, entry.patterns)) {
            return entry.category;
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view categoryName(ActivityCategory category) {
    return kNames[static_cast<std::size_t>(category)];
}

ActivityCategory categorizeActivity(std::string_view appName, std::string_view processName,
                                    const std::optional<std::string>& title) {
    // Both names are searched as one text: "Google Chrome" and "chrome.exe" become "google chrome
    // chrome.exe", which passes the earlier rows and stops at Browser.
    const std::string text =
        text::asciiLower(std::string(appName) + " " + std::string(processName));
    const ActivityCategory category =
        firstMatch(kAppPatterns, text).value_or(ActivityCategory::Other);
    // Titles of other applications are ignored, so a document called "github notes" in an editor
    // does not change the editor's category. In a browser, "GitHub" gives Coding, and an unknown
    // site or a missing title leaves Browser.
    if (category == ActivityCategory::Browser && title) {
        return firstMatch(kBrowserTitlePatterns, text::asciiLower(*title)).value_or(category);
    }
    return category;
}

bool isMediaPlaying(ActivityCategory category, std::string_view appName,
                    const std::optional<std::string>& title) {
    // The category alone is enough here; neither the name nor the title is looked at.
    if (category == ActivityCategory::Media) {
        return true;
    }
    // A missing title becomes empty text, in which no marker is found, so the application name
    // then decides alone.
    const std::string lowerTitle = title ? text::asciiLower(*title) : std::string();
    return containsAny(text::asciiLower(appName), kPlayingMarkers) ||
           containsAny(lowerTitle, kPlayingMarkers) ||
           lowerTitle.find(kPlaySymbol) != std::string::npos;
}

} // namespace tiko::ui
