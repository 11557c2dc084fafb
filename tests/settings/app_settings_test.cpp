/*
 * Feeds small JSON documents to the settings reader and checks what comes out after repair. Many
 * checks go a full circle: text is parsed, normalizeSettings turns it into AppSettings, and toJson
 * writes it back, so the reading rule and the written form are pinned together. applyPatch is
 * tested on top of that, since a patch ends in the same repair. Saved positions and the trimming
 * and rounding helpers have their own tests at the end. The tests share no state and can run in
 * any order.
 */
#include "ui/shared/settings/app_settings.h"
#include "ui/shared/settings/js_values.h"

#include <gtest/gtest.h>

namespace tiko::settings {
namespace {

// Adjacent raw strings join into one text without spaces, so the comparison fixes the key order,
// the compact form and the default values together. A new setting, a moved key or a changed
// default must be entered here too. Numbers that may hold fractions are still written short: a
// scale of 1 gives 1, not 1.0.
TEST(AppSettings, DefaultDocumentIsCompactWithGroupsAndKeysInOrder) {
    EXPECT_EQ(
        toStoredText(AppSettings{}),
        R"({"general":{"startWithComputer":false,"launchMinimized":false,"soundEnabled":true,)"
        R"("companionVisible":true,"hideDuringFullscreen":true,"checkForUpdates":true},)"
        R"("character":{"characterId":)"
        R"("tobble","scale":1,)"
        R"("speedMultiplier":1,"animationSpeed":1,"autonomousBehavior":true,"avatarRevision":0},)"
        R"("display":{"mode":"primary","specificDisplayId":null,"allowMonitorTransitions":true,)"
        R"("remindersOnActiveMonitor":true,"rememberPosition":true},"behavior":{"roamMode":)"
        R"("always","sleepWhenIdle":true,"mouseReactions":true,"cursorTracking":true,)"
        R"("intensity":"normal","stepOutEnabled":false,"visitMinutes":3,"awayMinutes":10},)"
        R"("advanced":{"debugMode":false,"maxFps":60},"ai":{"enabled":false,"provider":"gemini",)"
        R"("model":"gemini-2.5-flash","baseUrl":"","maxTokens":1500,"maxCallsPerDay":25,)"
        R"("persona":"mix","streakMinutes":5,"cooldownMinutes":15,"shareWindowTitles":true,)"
        R"("excludedApps":[],"poseRules":[]},"duo":{"enabled":false,"partnerCharacterId":null,)"
        R"("intervalMinutes":15,"durationSeconds":30,"allowChat":true,"allowTeasing":true,)"
        R"("allowFlyTogether":true}})");
}

TEST(AppSettings, AnythingButAnObjectGivesTheDefaults) {
    // The last text is an object, but its groups are an array and a text. Each such group falls
    // back to its defaults as a whole.
    for (const char* text : {"null", "[]", "3", R"("text")", R"({"general":[1],"ai":"x"})"}) {
        EXPECT_EQ(normalizeSettings(Json::parse(text)), AppSettings{}) << text;
    }
}

// One stored group, one key to look at afterwards, and what it must become.
struct RepairCase {
    const char* stored;
    // JSON pointer into the document written back, not into the stored one. For walkAround the two
    // differ, because the result is read at roamMode.
    const char* pointer;
    // The value as JSON text, so a string carries its quotes and cannot be mistaken for a number.
    const char* expected;
};

// Numbers are not converted from other types: the text "2" and true both give scale its default 1.
// Numbers out of range go to the nearer limit, as 0.1 to 0.5 or 900 calls to 500. Whole-number
// keys round halves up, so 12.5 calls become 13, while maxTokens keeps 300.5. A huge
// avatarRevision stops at 9007199254740991, which is 2 to the power 53 minus 1, the largest safe
// integer in JavaScript.
TEST(AppSettings, RepairsEachKeyByItsRule) {
    // Texts differ in trimming. characterId is compared as stored, so "mochi" is replaced but "
    // mochi" stays, whereas partnerCharacterId is trimmed first and "  mochi " ends as null. A
    // blank model becomes the empty text, but a model of the wrong type gets the default. For
    // roamMode a text decides alone, even an unknown one, which gives "always"; walkAround counts
    // when roamMode is absent or no text, so 4 beside walkAround false gives "never".
    const RepairCase cases[] = {
        // clamps and rounding
        {R"({"character":{"scale":"2"}})", "/character/scale", "1"},
        {R"({"character":{"scale":0.1}})", "/character/scale", "0.5"},
        {R"({"character":{"scale":2.25}})", "/character/scale", "2.25"},
        {R"({"character":{"scale":null}})", "/character/scale", "1"},
        {R"({"character":{"scale":true}})", "/character/scale", "1"},
        {R"({"character":{"speedMultiplier":9}})", "/character/speedMultiplier", "4"},
        {R"({"character":{"avatarRevision":-4}})", "/character/avatarRevision", "0"},
        {R"({"character":{"avatarRevision":1e300}})", "/character/avatarRevision",
         "9007199254740991"},
        {R"({"ai":{"maxCallsPerDay":12.6}})", "/ai/maxCallsPerDay", "13"},
        {R"({"ai":{"maxCallsPerDay":12.5}})", "/ai/maxCallsPerDay", "13"},
        {R"({"ai":{"maxCallsPerDay":900}})", "/ai/maxCallsPerDay", "500"},
        {R"({"ai":{"maxTokens":300.5}})", "/ai/maxTokens", "300.5"},
        {R"({"behavior":{"visitMinutes":0.4}})", "/behavior/visitMinutes", "1"},
        {R"({"behavior":{"awayMinutes":500}})", "/behavior/awayMinutes", "120"},
        {R"({"advanced":{"maxFps":200}})", "/advanced/maxFps", "144"},
        {R"({"duo":{"durationSeconds":89.5}})", "/duo/durationSeconds", "90"},
        {R"({"duo":{"intervalMinutes":1}})", "/duo/intervalMinutes", "2"},
        // texts
        {R"({"character":{"characterId":"mochi"}})", "/character/characterId", R"("tobble")"},
        {R"({"character":{"characterId":" mochi"}})", "/character/characterId", R"(" mochi")"},
        {R"({"character":{"characterId":""}})", "/character/characterId", R"("tobble")"},
        {R"({"character":{"characterId":"user:fox"}})", "/character/characterId", R"("user:fox")"},
        {R"({"duo":{"partnerCharacterId":"  mochi "}})", "/duo/partnerCharacterId", "null"},
        {R"({"duo":{"partnerCharacterId":"   "}})", "/duo/partnerCharacterId", "null"},
        {R"({"duo":{"partnerCharacterId":7}})", "/duo/partnerCharacterId", "null"},
        {R"({"duo":{"partnerCharacterId":" user:cat "}})", "/duo/partnerCharacterId",
         R"("user:cat")"},
        {R"({"ai":{"model":"   "}})", "/ai/model", R"("")"},
        {R"({"ai":{"model":5}})", "/ai/model", R"("gemini-2.5-flash")"},
        {R"({"ai":{"baseUrl":" http://x "}})", "/ai/baseUrl", R"("http://x")"},
        {R"({"ai":{"provider":"Groq"}})", "/ai/provider", R"("gemini")"},
        {R"({"ai":{"persona":"caring"}})", "/ai/persona", R"("caring")"},
        {R"({"display":{"mode":"specific","specificDisplayId":" \\\\.\\DISPLAY2"}})",
         "/display/specificDisplayId", R"(" \\\\.\\DISPLAY2")"},
        {R"({"display":{"specificDisplayId":3}})", "/display/specificDisplayId", "null"},
        {R"({"display":{"mode":"elsewhere"}})", "/display/mode", R"("primary")"},
        {R"({"behavior":{"intensity":"adaptive"}})", "/behavior/intensity", R"("adaptive")"},
        // booleans
        {R"({"general":{"soundEnabled":0}})", "/general/soundEnabled", "true"},
        {R"({"general":{"soundEnabled":false}})", "/general/soundEnabled", "false"},
        {R"({"general":{"startWithComputer":"true"}})", "/general/startWithComputer", "false"},
        {R"({"general":{"hideDuringFullscreen":"false"}})", "/general/hideDuringFullscreen",
         "true"},
        {R"({"general":{"hideDuringFullscreen":false}})", "/general/hideDuringFullscreen", "false"},
        {R"({"general":{"checkForUpdates":"off"}})", "/general/checkForUpdates", "true"},
        {R"({"general":{"checkForUpdates":null}})", "/general/checkForUpdates", "true"},
        {R"({"general":{"checkForUpdates":false}})", "/general/checkForUpdates", "false"},
        // lists
        {R"({"ai":{"excludedApps":["  steam ",3,"",null,"app:c:\\x.exe"]}})", "/ai/excludedApps",
         R"(["steam","app:c:\\x.exe"])"},
        {R"({"ai":{"excludedApps":"steam"}})", "/ai/excludedApps", "[]"},
        // the earlier on/off roaming switch
        {R"({"behavior":{"walkAround":false}})", "/behavior/roamMode", R"("never")"},
        {R"({"behavior":{"walkAround":true}})", "/behavior/roamMode", R"("always")"},
        {R"({"behavior":{"walkAround":false,"roamMode":"sometimes"}})", "/behavior/roamMode",
         R"("always")"},
        {R"({"behavior":{"walkAround":false,"roamMode":"reminders-only"}})", "/behavior/roamMode",
         R"("reminders-only")"},
        {R"({"behavior":{"walkAround":false,"roamMode":4}})", "/behavior/roamMode", R"("never")"},
        {R"({"behavior":{"walkAround":"no"}})", "/behavior/roamMode", R"("always")"},
    };
    for (const auto& c : cases) {
        const Json out = toJson(normalizeSettings(Json::parse(c.stored)));
        // at() throws when the pointer leads nowhere, so a key missing from the output fails the
        // test instead of comparing as null.
        EXPECT_EQ(out.at(Json::json_pointer(c.pointer)).dump(), c.expected)
            << c.stored << " at " << c.pointer;
    }
}

// Seven entries go in and four come out, in their old order. r4 is dropped for having no pose, the
// fifth for its blank id, and the sixth because it is no object. Wrong or missing values in the
// other four are replaced by defaults and do not cost the entry.
TEST(AppSettings, PoseRulesAreRepairedOrDropped) {
    // r1 keeps "hide" because it matches by app and names one; its appId is trimmed and put in
    // lower case. r2 asks to hide by category and r3 has a blank appId, which becomes null, so
    // both fall back to "pose". r3 also loses its unknown trigger to "any", and r5 gets an empty
    // match for 7, enabled true for "yes", and no "extra".
    const Json stored = Json::parse(R"({"ai":{"poseRules":[
        {"id":" r1 ","match":" steam ","appId":"  C:\\Games\\Steam.EXE ","action":"hide",
         "trigger":"opened-now","pose":" dance ","enabled":false},
        {"id":"r2","matchType":"category","appId":"c:\\x.exe","action":"hide","pose":"read"},
        {"id":"r3","appId":"   ","action":"hide","pose":"wave","trigger":"sometimes"},
        {"id":"r4","action":"hide"},
        {"id":"  ","pose":"wave"},
        "not a rule",
        {"id":"r5","pose":"sit","match":7,"enabled":"yes","extra":1}
    ]}})");
    const Json rules = toJson(normalizeSettings(stored))["ai"]["poseRules"];
    EXPECT_EQ(rules.dump(),
              R"([{"id":"r1","match":"steam","matchType":"app","appId":"c:\\games\\steam.exe",)"
              R"("action":"hide","trigger":"opened-now","pose":"dance","enabled":false},)"
              R"({"id":"r2","match":"","matchType":"category","appId":"c:\\x.exe","action":"pose",)"
              R"("trigger":"any","pose":"read","enabled":true},)"
              R"({"id":"r3","match":"","matchType":"app","appId":null,"action":"pose",)"
              R"("trigger":"any","pose":"wave","enabled":true},)"
              R"({"id":"r5","match":"","matchType":"app","appId":null,"action":"pose",)"
              R"("trigger":"any","pose":"sit","enabled":true}])");
}

TEST(AppSettings, UnknownGroupsAndKeysAreNotWrittenBack) {
    const Json stored = Json::parse(
        R"({"secret":{"a":1},"general":{"soundEnabled":false,"volume":3},"ai":{"apiKey":"k"}})");
    // The groups below are indexed on a const document, which the JSON library allows only for
    // keys that exist. That holds because toJson writes the general and ai groups in any case.
    const Json out = toJson(normalizeSettings(stored));
    EXPECT_FALSE(out.contains("secret"));
    EXPECT_FALSE(out["general"].contains("volume"));
    EXPECT_FALSE(out["ai"].contains("apiKey"));
    // The known key beside the unknown one must survive, or one stray key would cost the user the
    // whole group.
    EXPECT_FALSE(out["general"]["soundEnabled"].get<bool>());
}

TEST(AppSettings, PatchMergesGroupsShallowlyAndReplacesArrays) {
    AppSettings current;
    // Both values differ from the defaults, an empty list and 3 minutes, so the checks can tell a
    // merge into the current settings from a merge into fresh ones.
    current.ai.excludedApps = {"a", "b"};
    current.behavior.visitMinutes = 7;
    const AppSettings next = applyPatch(
        current, Json::parse(R"({"ai":{"excludedApps":["c"]},"behavior":{"awayMinutes":20},
                                 "general":5,"nonsense":{"x":1}})"));
    // An array counts as one value: the new list takes the place of "a" and "b" and is not added
    // to them.
    EXPECT_EQ(next.ai.excludedApps, std::vector<std::string>{"c"});
    EXPECT_EQ(next.behavior.visitMinutes, 7);
    EXPECT_EQ(next.behavior.awayMinutes, 20);
    // The patch gives this group a number, which holds no keys to merge, so the group stays as it
    // was.
    EXPECT_EQ(next.general, current.general);
    // A false must count as a given value and not as a missing one, since this key is true by
    // default.
    const GeneralSettings quiet =
        applyPatch(current, Json::parse(R"({"general":{"hideDuringFullscreen":false}})")).general;
    EXPECT_FALSE(quiet.hideDuringFullscreen);
    EXPECT_EQ(quiet.companionVisible, current.general.companionVisible);
    // A patch is repaired like anything else.
    EXPECT_EQ(applyPatch(current, Json::parse(R"({"advanced":{"maxFps":1000}})")).advanced.maxFps,
              144);
}

TEST(AppSettings, SavedPositionNeedsATextDisplayAndFiniteCoordinates) {
    auto p = positionFromJson(Json::parse(R"({"displayId":"d1","x":10.4,"y":-3.5,"note":"k"})"));
    // The next line dereferences p, so the test has to stop here if the position was refused.
    ASSERT_TRUE(p);
    // Coordinates are rounded with halves going up: 10.4 gives 10 and -3.5 gives -3, not -4. The
    // extra note is written back, unlike an unknown settings key.
    EXPECT_EQ(positionToJson(*p).dump(), R"({"displayId":"d1","x":10,"y":-3,"note":"k"})");
    // In turn: no object, no displayId, a displayId that is a number, an x that is a text, and no
    // y.
    for (const char* bad : {R"([1])", R"({"x":1,"y":2})", R"({"displayId":4,"x":1,"y":2})",
                            R"({"displayId":"d","x":"1","y":2})", R"({"displayId":"d","x":1})"}) {
        EXPECT_FALSE(positionFromJson(Json::parse(bad))) << bad;
    }
}

TEST(JsValues, TrimsUnicodeSpacesLikeJavaScript) {
    // Some of the outer spaces take two or three bytes, so trim has to take off whole characters.
    // The space between a and b stays.
    EXPECT_EQ(values::trim("\xC2\xA0\t a b \xE3\x80\x80\xEF\xBB\xBF"), "a b");
    EXPECT_EQ(values::trim("   "), "");
    EXPECT_EQ(values::trim("\xC3\xA9"), "\xC3\xA9"); // é is not a space
    // Halves go toward plus infinity, as Math.round does in JavaScript; std::round would give -3
    // here.
    EXPECT_EQ(values::roundHalfUp(-2.5), -2);
    EXPECT_EQ(values::roundHalfUp(2.5), 3);
}

} // namespace
} // namespace tiko::settings
