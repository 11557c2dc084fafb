/*
 * Converts between JSON and the typed settings, and between JSON and the saved position.
 * normalizeSettings reads each group and key through the small helpers above it, which put a
 * default in place of a value that is absent or of the wrong type, so a damaged document is
 * repaired and not refused. applyPatch takes the same path: it writes the current settings out as
 * JSON, lays the patch over them and normalises the result, so a patched value meets the same
 * rules as a stored one. A position has no defaults to fall back on, so an incomplete one yields
 * nothing.
 */
#include "app_settings.h"

#include "base/unicode/unicode_text.h"
#include "js_values.h"

#include <algorithm>
#include <initializer_list>

namespace tiko::settings {
namespace {

using values::isFiniteNumber;
using values::numberJson;
using values::trim;

const Json& emptyObject() {
    // Static, because group() hands out a reference to it that must stay valid after the call.
    static const Json empty = Json::object();
    return empty;
}

// The result refers into doc, so doc must outlive it. A group that is missing or not an object
// reads as empty, which sends each of its keys to the fallback.
const Json& group(const Json& doc, const char* name) {
    const auto it = doc.find(name);
    return it != doc.end() && it->is_object() ? *it : emptyObject();
}

// Null means the key is absent. A key stored as JSON null gives a valid pointer to a null value,
// so callers still have to test the type.
const Json* field(const Json& g, const char* key) {
    const auto it = g.find(key);
    return it != g.end() ? &*it : nullptr;
}

// Nothing is coerced: 1 or "true" gives the fallback.
bool boolean(const Json& g, const char* key, bool fallback) {
    const Json* v = field(g, key);
    return v != nullptr && v->is_boolean() ? v->get<bool>() : fallback;
}

// A number outside the range moves to the nearer bound, while a value that is no finite number
// gives the fallback. With scale (0.5 to 3, fallback 1), 10 becomes 3 but "10" becomes 1.
double clamp(const Json& g, const char* key, double lo, double hi, double fallback) {
    const Json* v = field(g, key);
    if (v == nullptr || !isFiniteNumber(*v)) {
        return fallback;
    }
    return std::clamp(v->get<double>(), lo, hi);
}

// Clamping comes before the cast, so a huge number cannot overflow the int. The bounds passed in
// are whole numbers, so rounding cannot leave the range: with 1 to 30, 7.5 gives 8 and 30.4 gives
// 30.
int clampRound(const Json& g, const char* key, double lo, double hi, int fallback) {
    return static_cast<int>(
        values::roundHalfUp(clamp(g, key, lo, hi, static_cast<double>(fallback))));
}

// The match is exact and case-sensitive, so "Roam" is not taken for "roam" and gives the fallback.
std::string oneOf(const Json& g, const char* key, std::initializer_list<const char*> accepted,
                  const char* fallback) {
    const Json* v = field(g, key);
    if (v != nullptr && v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        for (const char* a : accepted) {
            if (s == a) {
                return s;
            }
        }
    }
    return fallback;
}

// An empty text counts as present and is returned; callers that need content test for it
// themselves.
std::optional<std::string> text(const Json& g, const char* key) {
    const Json* v = field(g, key);
    if (v != nullptr && v->is_string()) {
        return v->get<std::string>();
    }
    return std::nullopt;
}

// A retired id is treated as if no character had been chosen: the main character keeps its default
// and the duo partner stays unset.
bool isRetiredCharacter(const std::string& id) {
    for (const char* retired : {"pip", "mochi", "nimbus", "ember"}) {
        if (id == retired) {
            return true;
        }
    }
    return false;
}

// Only a missing id or pose, or a value that is not an object, loses the rule; the other fields
// are repaired. An empty match is accepted.
std::optional<PoseRule> normalizePoseRule(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    PoseRule r;
    r.id = trim(text(value, "id").value_or(""));
    r.match = trim(text(value, "match").value_or(""));
    // An absent text compares unequal to "category", so a missing or unknown type becomes "app".
    r.matchType = text(value, "matchType") == "category" ? "category" : "app";
    // A blank appId stays unset, so the action check below sees it as missing.
    if (auto app = text(value, "appId"); app && !trim(*app).empty()) {
        r.appId = text::asciiLower(trim(*app));
    }
    r.action = text(value, "action") == "hide" ? "hide" : "pose";
    // "hide" survives only on an app rule with an appId, so matchType and appId must be settled
    // before this test. A category rule asking for "hide" becomes "pose".
    if (r.matchType == "category" || !r.appId) {
        r.action = "pose";
    }
    r.trigger = oneOf(value, "trigger",
                      {"opened-now", "long-focus", "playing-media", "closed", "any"}, "any");
    r.pose = trim(text(value, "pose").value_or(""));
    r.enabled = boolean(value, "enabled", true);
    // Tested after trimming, so an id made of blanks drops the rule too.
    if (r.id.empty() || r.pose.empty()) {
        return std::nullopt;
    }
    return r;
}

// Writing null keeps the key in the document, and text() reads null back as absent, so an unset
// value survives the round trip.
Json optionalText(const std::optional<std::string>& v) {
    return v ? Json(*v) : Json(nullptr);
}

} // namespace

// The fallbacks below repeat the member initialisers of the settings structs. Change both
// together, or an empty document will no longer normalise to a default-constructed AppSettings.
AppSettings normalizeSettings(const Json& value) {
    const Json& doc = value.is_object() ? value : emptyObject();
    AppSettings s;

    const Json& general = group(doc, "general");
    s.general.startWithComputer = boolean(general, "startWithComputer", false);
    s.general.launchMinimized = boolean(general, "launchMinimized", false);
    s.general.soundEnabled = boolean(general, "soundEnabled", true);
    s.general.companionVisible = boolean(general, "companionVisible", true);
    s.general.hideDuringFullscreen = boolean(general, "hideDuringFullscreen", true);
    s.general.checkForUpdates = boolean(general, "checkForUpdates", true);

    const Json& character = group(doc, "character");
    // Otherwise the id set by the struct's initialiser remains.
    if (auto id = text(character, "characterId"); id && !id->empty() && !isRetiredCharacter(*id)) {
        s.character.characterId = *id;
    }
    s.character.scale = clamp(character, "scale", 0.5, 3, 1);
    s.character.speedMultiplier = clamp(character, "speedMultiplier", 0.25, 4, 1);
    s.character.animationSpeed = clamp(character, "animationSpeed", 0.25, 4, 1);
    s.character.autonomousBehavior = boolean(character, "autonomousBehavior", true);
    // The upper bound is 2^53 - 1, a range in which a double holds every whole number exactly and
    // numberJson writes it as an integer.
    s.character.avatarRevision = clamp(character, "avatarRevision", 0, 9007199254740991.0, 0);

    const Json& display = group(doc, "display");
    s.display.mode =
        oneOf(display, "mode", {"follow-me", "roam", "primary", "specific"}, "primary");
    // Kept whatever the mode is, so choosing another mode does not lose the display.
    s.display.specificDisplayId = text(display, "specificDisplayId");
    s.display.allowMonitorTransitions = boolean(display, "allowMonitorTransitions", true);
    s.display.remindersOnActiveMonitor = boolean(display, "remindersOnActiveMonitor", true);
    s.display.rememberPosition = boolean(display, "rememberPosition", true);

    const Json& behavior = group(doc, "behavior");
    const Json* roam = field(behavior, "roamMode");
    const Json* walkAround = field(behavior, "walkAround");
    // The old switch counts only when roamMode is not a text. A text that is unknown still wins
    // over it and gives "always", even beside walkAround false. toJson does not write walkAround,
    // so a saved document carries roamMode alone.
    if ((roam == nullptr || !roam->is_string()) && walkAround != nullptr &&
        walkAround->is_boolean()) {
        // Earlier releases stored a single on/off switch.
        s.behavior.roamMode = walkAround->get<bool>() ? "always" : "never";
    } else {
        s.behavior.roamMode =
            oneOf(behavior, "roamMode", {"always", "reminders-only", "never"}, "always");
    }
    s.behavior.sleepWhenIdle = boolean(behavior, "sleepWhenIdle", true);
    s.behavior.mouseReactions = boolean(behavior, "mouseReactions", true);
    s.behavior.cursorTracking = boolean(behavior, "cursorTracking", true);
    s.behavior.intensity =
        oneOf(behavior, "intensity", {"low", "normal", "active", "adaptive"}, "normal");
    s.behavior.stepOutEnabled = boolean(behavior, "stepOutEnabled", false);
    s.behavior.visitMinutes = clampRound(behavior, "visitMinutes", 1, 30, 3);
    s.behavior.awayMinutes = clampRound(behavior, "awayMinutes", 1, 120, 10);

    const Json& advanced = group(doc, "advanced");
    s.advanced.debugMode = boolean(advanced, "debugMode", false);
    s.advanced.maxFps = clamp(advanced, "maxFps", 15, 144, 60);

    const Json& ai = group(doc, "ai");
    s.ai.enabled = boolean(ai, "enabled", false);
    s.ai.provider = oneOf(
        ai, "provider", {"gemini", "groq", "openrouter", "openai", "anthropic", "ollama", "custom"},
        "gemini");
    // A missing model keeps the struct's default, while a text of blanks becomes an empty model.
    if (auto model = text(ai, "model")) {
        s.ai.model = trim(*model);
    }
    s.ai.baseUrl = trim(text(ai, "baseUrl").value_or(""));
    s.ai.maxTokens = clamp(ai, "maxTokens", 256, 4096, 1500);
    s.ai.maxCallsPerDay = clampRound(ai, "maxCallsPerDay", 0, 500, 25);
    s.ai.persona = oneOf(ai, "persona", {"mix", "funny", "sad", "extraordinary", "caring"}, "mix");
    s.ai.streakMinutes = clamp(ai, "streakMinutes", 2, 30, 5);
    s.ai.cooldownMinutes = clamp(ai, "cooldownMinutes", 5, 60, 15);
    s.ai.shareWindowTitles = boolean(ai, "shareWindowTitles", true);
    // Entries that are not texts or are blank are skipped one by one; the others keep their order,
    // and duplicates stay.
    if (const Json* apps = field(ai, "excludedApps"); apps != nullptr && apps->is_array()) {
        for (const auto& entry : *apps) {
            if (entry.is_string()) {
                if (auto t = trim(entry.get_ref<const std::string&>()); !t.empty()) {
                    s.ai.excludedApps.push_back(std::move(t));
                }
            }
        }
    }
    // A rule that cannot be repaired is left out without affecting its neighbours. Ids are not
    // compared, so two rules may share one.
    if (const Json* rules = field(ai, "poseRules"); rules != nullptr && rules->is_array()) {
        for (const auto& entry : *rules) {
            if (auto rule = normalizePoseRule(entry)) {
                s.ai.poseRules.push_back(std::move(*rule));
            }
        }
    }

    const Json& duo = group(doc, "duo");
    s.duo.enabled = boolean(duo, "enabled", false);
    if (auto partner = text(duo, "partnerCharacterId")) {
        // Trimmed before the retired check, so " pip " is caught as well.
        auto t = trim(*partner);
        if (!t.empty() && !isRetiredCharacter(t)) {
            s.duo.partnerCharacterId = std::move(t);
        }
    }
    s.duo.intervalMinutes = clampRound(duo, "intervalMinutes", 2, 120, 15);
    s.duo.durationSeconds = clampRound(duo, "durationSeconds", 10, 90, 30);
    s.duo.allowChat = boolean(duo, "allowChat", true);
    s.duo.allowTeasing = boolean(duo, "allowTeasing", true);
    s.duo.allowFlyTogether = boolean(duo, "allowFlyTogether", true);
    return s;
}

// Every key is written, defaults included. The names must match those in normalizeSettings, since
// a key spelled differently there would fall back to its default at the next load or patch.
Json toJson(const AppSettings& s) {
    Json doc = Json::object();
    // The JSON library turns nested braces into an object only when each element is a pair
    // starting with a text; otherwise it builds an array.
    doc["general"] = {{"startWithComputer", s.general.startWithComputer},
                      {"launchMinimized", s.general.launchMinimized},
                      {"soundEnabled", s.general.soundEnabled},
                      {"companionVisible", s.general.companionVisible},
                      {"hideDuringFullscreen", s.general.hideDuringFullscreen},
                      {"checkForUpdates", s.general.checkForUpdates}};
    doc["character"] = {{"characterId", s.character.characterId},
                        {"scale", numberJson(s.character.scale)},
                        {"speedMultiplier", numberJson(s.character.speedMultiplier)},
                        {"animationSpeed", numberJson(s.character.animationSpeed)},
                        {"autonomousBehavior", s.character.autonomousBehavior},
                        {"avatarRevision", numberJson(s.character.avatarRevision)}};
    doc["display"] = {{"mode", s.display.mode},
                      {"specificDisplayId", optionalText(s.display.specificDisplayId)},
                      {"allowMonitorTransitions", s.display.allowMonitorTransitions},
                      {"remindersOnActiveMonitor", s.display.remindersOnActiveMonitor},
                      {"rememberPosition", s.display.rememberPosition}};
    doc["behavior"] = {{"roamMode", s.behavior.roamMode},
                       {"sleepWhenIdle", s.behavior.sleepWhenIdle},
                       {"mouseReactions", s.behavior.mouseReactions},
                       {"cursorTracking", s.behavior.cursorTracking},
                       {"intensity", s.behavior.intensity},
                       {"stepOutEnabled", s.behavior.stepOutEnabled},
                       {"visitMinutes", s.behavior.visitMinutes},
                       {"awayMinutes", s.behavior.awayMinutes}};
    doc["advanced"] = {{"debugMode", s.advanced.debugMode},
                       {"maxFps", numberJson(s.advanced.maxFps)}};
    // Starts as an array so that having no rules is stored as [] and not null.
    Json rules = Json::array();
    for (const auto& r : s.ai.poseRules) {
        rules.push_back({{"id", r.id},
                         {"match", r.match},
                         {"matchType", r.matchType},
                         {"appId", optionalText(r.appId)},
                         {"action", r.action},
                         {"trigger", r.trigger},
                         {"pose", r.pose},
                         {"enabled", r.enabled}});
    }
    doc["ai"] = {{"enabled", s.ai.enabled},
                 {"provider", s.ai.provider},
                 {"model", s.ai.model},
                 {"baseUrl", s.ai.baseUrl},
                 {"maxTokens", numberJson(s.ai.maxTokens)},
                 {"maxCallsPerDay", s.ai.maxCallsPerDay},
                 {"persona", s.ai.persona},
                 {"streakMinutes", numberJson(s.ai.streakMinutes)},
                 {"cooldownMinutes", numberJson(s.ai.cooldownMinutes)},
                 {"shareWindowTitles", s.ai.shareWindowTitles},
                 {"excludedApps", s.ai.excludedApps},
                 {"poseRules", rules}};
    doc["duo"] = {{"enabled", s.duo.enabled},
                  {"partnerCharacterId", optionalText(s.duo.partnerCharacterId)},
                  {"intervalMinutes", s.duo.intervalMinutes},
                  {"durationSeconds", s.duo.durationSeconds},
                  {"allowChat", s.duo.allowChat},
                  {"allowTeasing", s.duo.allowTeasing},
                  {"allowFlyTogether", s.duo.allowFlyTogether}};
    return doc;
}

std::string toStoredText(const AppSettings& settings) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the library's default would
    // throw. Other non-ASCII text is written unescaped.
    return toJson(settings).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// With scale at 2, the patch {"character":{"scale":9}} gives 3. A value of the wrong type gives
// the key's default, not its current value, and null clears an optional text such as
// specificDisplayId.
AppSettings applyPatch(const AppSettings& current, const Json& patch) {
    Json merged = toJson(current);
    if (patch.is_object()) {
        // Walking the known groups ignores unknown ones in the patch. Unknown keys do enter g,
        // which refers into merged, but normalising drops them.
        for (auto& [name, g] : merged.items()) {
            const auto it = patch.find(name);
            if (it == patch.end() || !it->is_object()) {
                continue;
            }
            for (const auto& [key, v] : it->items()) {
                g[key] = v;
            }
        }
    }
    return normalizeSettings(merged);
}

std::optional<SavedPosition> positionFromJson(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto id = value.find("displayId");
    const auto x = value.find("x");
    const auto y = value.find("y");
    // Each end test must precede the access to its iterator, because an end iterator may not be
    // dereferenced.
    if (id == value.end() || !id->is_string() || x == value.end() || !isFiniteNumber(*x) ||
        y == value.end() || !isFiniteNumber(*y)) {
        return std::nullopt;
    }
    SavedPosition p;
    p.displayId = id->get<std::string>();
    p.x = x->get<double>();
    p.y = y->get<double>();
    // Fields not known here are carried along, so loading and saving a position does not lose
    // them.
    for (const auto& [key, v] : value.items()) {
        if (key != "displayId" && key != "x" && key != "y") {
            p.extra[key] = v;
        }
    }
    return p;
}

Json positionToJson(const SavedPosition& p) {
    Json out = Json::object();
    out["displayId"] = p.displayId;
    // Halves round upwards: 10.5 is stored as 11 and -10.5 as -10.
    out["x"] = numberJson(values::roundHalfUp(p.x));
    out["y"] = numberJson(values::roundHalfUp(p.y));
    for (const auto& [key, v] : p.extra.items()) {
        // extra can be filled by any caller, so the three known names are skipped here too and
        // cannot overwrite the values just written.
        if (key != "displayId" && key != "x" && key != "y") {
            out[key] = v;
        }
    }
    return out;
}

} // namespace tiko::settings
