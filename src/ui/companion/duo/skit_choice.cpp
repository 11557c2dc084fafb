/*
 * Picks the skit for a visit and prepares it for the two characters at hand. chooseSkit() gathers
 * the candidates, draws one by weight, records its id in the caller's history and passes it to
 * castSkit(). Casting replaces the name placeholders and swaps poses the packs lack, so the result
 * carries its own text and no longer depends on the configuration.
 */
#include "ui/companion/duo/skit_choice.h"

#include "ui/companion/duo/pose_substitution.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace tiko::ui {

namespace {

constexpr std::size_t kRecentSkits = 5;
constexpr double kRecentWeightFactor = 0.1;

bool hasClip(const std::vector<std::string>& clips, std::string_view name) {
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}

bool allows(const DuoConfiguration& configuration, SkitCategory category) {
    const settings::DuoSettings& duo = configuration.settings;
    switch (category) {
    case SkitCategory::Chat:
        return duo.allowChat;
    case SkitCategory::Tease:
        return duo.allowTeasing;
    case SkitCategory::FlyTogether:
        // One pack with "fly" is enough; the other character gets a substitute pose when the skit
        // is cast.
        return duo.allowFlyTogether && (hasClip(configuration.mainClipNames, "fly") ||
                                        hasClip(configuration.partnerClipNames, "fly"));
    }
    return false;
}

std::vector<const DuoSkit*> candidates(const DuoConfiguration& configuration) {
    std::vector<const DuoSkit*> skits = allowedSkits(configuration);
    // Falls back to chat skits even when chat is switched off, so that draw() has something to
    // pick from.
    if (skits.empty()) {
        for (const DuoSkit& skit : duoSkits()) {
            if (skit.category == SkitCategory::Chat) {
                skits.push_back(&skit);
            }
        }
    }
    return skits;
}

double weightOf(const DuoSkit& skit, const RecentSkits& recent) {
    // Being listed more than once does not lower the weight further.
    const bool isRecent = std::find(recent.begin(), recent.end(), skit.id) != recent.end();
    return skit.ambientWeight * (isRecent ? kRecentWeightFactor : 1.0);
}

// Needs a non-empty list, because the last line returns its back element.
const DuoSkit& draw(const std::vector<const DuoSkit*>& skits, const RecentSkits& recent,
                    RandomSource& random) {
    double total = 0;
    for (const DuoSkit* skit : skits) {
        total += weightOf(*skit, recent);
    }
    // The cap keeps the random factor below 1. With weights 1 and 2, the second one recent, the
    // total is 1.2; a random 0.9 gives r = 1.08, the first skit leaves 0.08, and the second brings
    // it below 0 and is drawn.
    double r = std::min(random.next(), std::nextafter(1.0, 0.0)) * total;
    for (const DuoSkit* skit : skits) {
        r -= weightOf(*skit, recent);
        if (r <= 0) {
            return *skit;
        }
    }
    // Reached only when rounding leaves a small remainder after the last subtraction.
    return *skits.back();
}

std::string trimmed(const std::string& text) {
    // Takes unsigned char because std::isspace is undefined for negative values, which plain char
    // can hold for non-ASCII bytes.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
    // For text that is all spaces, first is the end and last is the beginning, so the comparison
    // yields an empty string.
    return first < last ? std::string(first, last) : std::string();
}

std::string nameOr(const std::string& name, const char* fallback) {
    std::string result = trimmed(name);
    return result.empty() ? fallback : result;
}

// One pass, so that a name which looks like a placeholder stays as it is.
std::string withNames(std::string_view line, const std::string& mainName,
                      const std::string& partnerName) {
    constexpr std::string_view kMain = "{main}";
    constexpr std::string_view kPartner = "{partner}";
    std::string text;
    while (!line.empty()) {
        if (line.starts_with(kMain)) {
            text += mainName;
            line.remove_prefix(kMain.size());
        } else if (line.starts_with(kPartner)) {
            text += partnerName;
            line.remove_prefix(kPartner.size());
        } else {
            // Anything else is copied byte by byte, so unknown placeholders and multi-byte
            // characters come through unchanged.
            text += line.front();
            line.remove_prefix(1);
        }
    }
    return text;
}

} // namespace

std::vector<const DuoSkit*> allowedSkits(const DuoConfiguration& configuration) {
    std::vector<const DuoSkit*> skits;
    for (const DuoSkit& skit : duoSkits()) {
        if (allows(configuration, skit.category)) {
            skits.push_back(&skit);
        }
    }
    return skits;
}

CastSkit chooseSkit(const DuoConfiguration& configuration, RecentSkits& recent,
                    RandomSource& random) {
    // The reference points into the repertoire, not into the temporary candidate list, so it is
    // still valid below.
    const DuoSkit& skit = draw(candidates(configuration), recent, random);
    recent.emplace_back(skit.id);
    // Counts plays rather than different skits: one drawn twice takes two of the five places.
    while (recent.size() > kRecentSkits) {
        recent.pop_front();
    }
    return castSkit(skit, configuration);
}

CastSkit castSkit(const DuoSkit& skit, const DuoConfiguration& configuration) {
    const std::string mainName = nameOr(configuration.mainName, "buddy");
    const std::string partnerName = nameOr(configuration.partnerName, "friend");
    CastSkit cast{std::string(skit.id), skit.category, {}};
    for (const DuoBeat& beat : skit.beats) {
        cast.beats.push_back(
            {beat.durationSeconds, beat.speaker, withNames(beat.line, mainName, partnerName),
             substitutePose(beat.mainPose, configuration.mainClipNames),
             substitutePose(beat.partnerPose, configuration.partnerClipNames), beat.motion});
    }
    return cast;
}

} // namespace tiko::ui
