#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tiko::settings {

using Json = nlohmann::ordered_json;

struct GeneralSettings {
    bool startWithComputer = false;
    bool launchMinimized = false;
    bool soundEnabled = true;
    bool companionVisible = true;
    // Step aside while a full-screen window (a game, a video, slides) fills the display.
    bool hideDuringFullscreen = true;
    // Ask the project's site whether a newer version is out (at start and when the settings
    // window opens); off, the program sends it nothing at all.
    bool checkForUpdates = true;
    bool operator==(const GeneralSettings&) const = default;
};

struct CharacterSettings {
    std::string characterId = "tobble";
    double scale = 1;
    double speedMultiplier = 1;
    double animationSpeed = 1;
    bool autonomousBehavior = true;
    double avatarRevision = 0;
    bool operator==(const CharacterSettings&) const = default;
};

struct DisplaySettings {
    std::string mode = "primary";
    std::optional<std::string> specificDisplayId;
    bool allowMonitorTransitions = true;
    bool remindersOnActiveMonitor = true;
    bool rememberPosition = true;
    bool operator==(const DisplaySettings&) const = default;
};

struct BehaviorSettings {
    std::string roamMode = "always";
    bool sleepWhenIdle = true;
    bool mouseReactions = true;
    bool cursorTracking = true;
    std::string intensity = "normal";
    bool stepOutEnabled = false;
    int visitMinutes = 3;
    int awayMinutes = 10;
    bool operator==(const BehaviorSettings&) const = default;
};

struct AdvancedSettings {
    bool debugMode = false;
    double maxFps = 60;
    bool operator==(const AdvancedSettings&) const = default;
};

// One activity pose rule of the AI settings.
struct PoseRule {
    std::string id;
    std::string match;
    std::string matchType = "app"; // "app" or "category"
    std::optional<std::string> appId;
    std::string action = "pose"; // "pose" or "hide"
    std::string trigger = "any"; // "opened-now", "long-focus", "playing-media", "closed", "any"
    std::string pose;
    bool enabled = true;
    bool operator==(const PoseRule&) const = default;
};

struct AiSettings {
    bool enabled = false;
    std::string provider = "gemini";
    std::string model = "gemini-2.5-flash";
    std::string baseUrl;
    double maxTokens = 1500;
    int maxCallsPerDay = 25;
    std::string persona = "mix";
    double streakMinutes = 5;
    double cooldownMinutes = 15;
    bool shareWindowTitles = true;
    std::vector<std::string> excludedApps;
    std::vector<PoseRule> poseRules;
    bool operator==(const AiSettings&) const = default;
};

struct DuoSettings {
    bool enabled = false;
    std::optional<std::string> partnerCharacterId;
    int intervalMinutes = 15;
    int durationSeconds = 30;
    bool allowChat = true;
    bool allowTeasing = true;
    bool allowFlyTogether = true;
    bool operator==(const DuoSettings&) const = default;
};

// Every user preference; a default-constructed value is the default document.
struct AppSettings {
    GeneralSettings general;
    CharacterSettings character;
    DisplaySettings display;
    BehaviorSettings behavior;
    AdvancedSettings advanced;
    AiSettings ai;
    DuoSettings duo;
    bool operator==(const AppSettings&) const = default;
};

// Repairs any value into a complete, valid document: unknown groups and keys are dropped,
// each known key keeps its value only when its rule accepts it.
AppSettings normalizeSettings(const Json& value);

// The document as JSON, groups and keys in their fixed order.
Json toJson(const AppSettings& settings);

// Compact JSON text, as stored under "settings".
std::string toStoredText(const AppSettings& settings);

// Overlays a partial document group by group (a patch value replaces the whole key; arrays
// are replaced, never merged) and normalises the result.
AppSettings applyPatch(const AppSettings& current, const Json& patch);

// The companion's last resting place, stored under "lastPosition".
struct SavedPosition {
    std::string displayId;
    double x = 0;
    double y = 0;
    Json extra = Json::object(); // other fields, kept as read
    bool operator==(const SavedPosition&) const = default;
};

// Reads a position; nothing when it is not an object with a text displayId and finite x, y.
std::optional<SavedPosition> positionFromJson(const Json& value);
// Writes it with x and y rounded to whole logical pixels.
Json positionToJson(const SavedPosition& position);

} // namespace tiko::settings
