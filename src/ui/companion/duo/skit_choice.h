#pragma once

#include "ui/companion/duo/duo_configuration.h"
#include "ui/companion/duo/duo_skits.h"
#include "ui/shared/page/random_source.h"

#include <deque>
#include <string>
#include <vector>

namespace tiko::ui {

// A beat as it plays: names in the line, each pose one its character's pack has.
struct CastBeat {
    double durationSeconds = 0;
    BeatSpeaker speaker = BeatSpeaker::Partner;
    std::string line;
    std::string mainPose;
    std::string partnerPose;
    BeatMotion motion = BeatMotion::Stay;
};

struct CastSkit {
    std::string id;
    SkitCategory category = SkitCategory::Chat;
    std::vector<CastBeat> beats;
};

// The ids of the skits played last, newest at the back.
using RecentSkits = std::deque<std::string>;

// The skits the switches allow; fly-together ones only when either pack has "fly".
std::vector<const DuoSkit*> allowedSkits(const DuoConfiguration& configuration);

// Draws one of the allowed skits (all chat skits when none is allowed) by weight, a recent one
// weighing a tenth; remembers it among the recent ones and casts it for the two characters.
CastSkit chooseSkit(const DuoConfiguration& configuration, RecentSkits& recent,
                    RandomSource& random);

// The skit with the characters' names in its lines and the poses their packs can play.
CastSkit castSkit(const DuoSkit& skit, const DuoConfiguration& configuration);

} // namespace tiko::ui
