// The stored settings document as a start-up reads it after an older release, a crash or a
// hand edit: parsed, then repaired. The repair must give a document that is stored, read back
// and repaired again unchanged, with every value inside its documented range.

#include "fuzz_support.h"
#include "ui/shared/settings/settings_repository.h"

using namespace tiko;
using namespace tiko::settings;

namespace {

// Repairs an arbitrary parsed document and checks that the result is in range and stable. The
// target parses the input, normalizes it and passes it to checkRanges, then stores, rereads and
// normalizes it once more, expecting equal settings and equal text. The raw parsed value serves a
// second time as a patch on the repaired settings, and that result has to meet the same ranges.
void checkRanges(const AppSettings& s) {
    using fuzz::check;
    using fuzz::within;
    // The bounds are inclusive, and within() also turns down NaN and infinities, which matters for
    // the fields that hold fractions.
    check(within(s.character.scale, 0.5, 3), "scale in [0.5, 3]");
    check(within(s.character.speedMultiplier, 0.25, 4), "speedMultiplier in [0.25, 4]");
    check(within(s.character.animationSpeed, 0.25, 4), "animationSpeed in [0.25, 4]");
    // The upper bound is 2^53 - 1; up to there a double holds every whole number exactly.
    check(within(s.character.avatarRevision, 0, 9007199254740991.0), "avatarRevision is safe");
    check(!s.character.characterId.empty(), "a character is chosen");
    check(s.behavior.visitMinutes >= 1 && s.behavior.visitMinutes <= 30, "visitMinutes 1-30");
    check(s.behavior.awayMinutes >= 1 && s.behavior.awayMinutes <= 120, "awayMinutes 1-120");
    check(within(s.advanced.maxFps, 15, 144), "maxFps in [15, 144]");
    check(within(s.ai.maxTokens, 256, 4096), "maxTokens in [256, 4096]");
    check(s.ai.maxCallsPerDay >= 0 && s.ai.maxCallsPerDay <= 500, "maxCallsPerDay 0-500");
    check(within(s.ai.streakMinutes, 2, 30), "streakMinutes in [2, 30]");
    check(within(s.ai.cooldownMinutes, 5, 60), "cooldownMinutes in [5, 60]");
    check(s.duo.intervalMinutes >= 2 && s.duo.intervalMinutes <= 120, "duo interval 2-120");
    check(s.duo.durationSeconds >= 10 && s.duo.durationSeconds <= 90, "duo duration 10-90");
    for (const PoseRule& r : s.ai.poseRules) {
        check(!r.id.empty() && !r.pose.empty(), "pose rules have an id and a pose");
        // A rule whose action is not "pose" must match by app and carry an appId. One with
        // matchType "title" and another action would have to be dropped or changed by the repair.
        check(r.action == "pose" || (r.matchType == "app" && r.appId), "only app rules hide");
    }
    for (const std::string& app : s.ai.excludedApps) {
        check(!app.empty(), "no empty exclusions");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::bytes(data, size);
    try {
        const auto parsed = parseStoredJson(text);
        if (!parsed) {
            // Refusing the text is fine, but the caller must get a reason with it.
            fuzz::check(!parsed.error().empty(), "an unusable row says why");
            return 0;
        }
        const AppSettings repaired = normalizeSettings(parsed.value());
        checkRanges(repaired);

        const std::string stored = toStoredText(repaired);
        const auto reread = parseStoredJson(stored);
        fuzz::check(reread.ok(), "the stored document parses", stored);
        const AppSettings again = normalizeSettings(reread.value());
        // Settings are compared first and text second: equal settings show that no value was lost,
        // equal text that the output does not shift from one save to the next.
        fuzz::check(again == repaired, "the stored document repairs to itself", stored);
        fuzz::check(toStoredText(again) == stored, "storing it again gives the same text", stored);

        // The settings page patches the document group by group with values of any kind.
        const AppSettings patched = applyPatch(repaired, parsed.value());
        checkRanges(patched);
        // A patch must leave nothing for the repair to change, so that settings in use match what
        // the next start-up reads.
        fuzz::check(normalizeSettings(toJson(patched)) == patched,
                    "a patched document is repaired");
        fuzz::check(applyPatch(repaired, toJson(repaired)) == repaired,
                    "patching with the document itself changes nothing", stored);
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped", e.what());
    }
    return 0;
}
