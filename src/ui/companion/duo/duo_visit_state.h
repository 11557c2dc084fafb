#pragma once

#include "ui/companion/duo/duo_placement.h"
#include "ui/companion/duo/duo_skits.h"
#include "ui/companion/layout/companion_layout.h"
#include "ui/shared/displays/desktop_geometry.h"

#include <optional>
#include <string>

namespace tiko::ui {

enum class DuoPhase { Entering, Interacting, Exiting };

const char* toString(DuoPhase phase);

struct DuoPartnerState {
    Point position;                    // top-left, logical pixels
    DuoSide direction = DuoSide::Left; // where the partner faces
    std::string pose;
    double opacity = 0; // 0..1
    friend bool operator==(const DuoPartnerState&, const DuoPartnerState&) = default;
};

// One frame of a visit, as the runtime and the view read it.
struct DuoVisitState {
    DuoPhase phase = DuoPhase::Entering;
    std::string skitId;
    SkitCategory skitCategory = SkitCategory::Chat;
    DuoPartnerState partner;
    std::string mainPose;
    std::optional<std::string> bubbleText; // the current line
    Speaker speaker = Speaker::Partner;
    friend bool operator==(const DuoVisitState&, const DuoVisitState&) = default;
};

} // namespace tiko::ui
