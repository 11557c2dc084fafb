#pragma once

#include <string_view>
#include <vector>

namespace tiko::ui {

enum class SkitCategory { Chat, Tease, FlyTogether };
// Whose line a beat is; a line said by both is drawn from the partner's side.
enum class BeatSpeaker { Main, Partner, Both };
// How the partner moves while a beat plays.
enum class BeatMotion { Stay, Nudge, FlyArc };

const char* toString(SkitCategory category);

struct DuoBeat {
    double durationSeconds;
    BeatSpeaker speaker;
    std::string_view line; // "{main}" and "{partner}" stand for the characters' names
    std::string_view mainPose;
    std::string_view partnerPose;
    BeatMotion motion;
};

struct DuoSkit {
    std::string_view id;
    SkitCategory category;
    double ambientWeight;
    std::vector<DuoBeat> beats; // played in order
};

// The fixed repertoire of short scenes the two characters act out.
const std::vector<DuoSkit>& duoSkits();

} // namespace tiko::ui
