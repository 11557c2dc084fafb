#pragma once

#include "avatar_swapper.h"
#include "edge_visit_controller.h"
#include "handover_controller.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/schedules/announcement.h"

#include <string>

namespace tiko::ui {

// What the staging needs to know of the runtime's state.
class StagingContext {
public:
    virtual ~StagingContext() = default;
    // Roam mode "reminders-only", or away on a step-out.
    virtual bool hiddenAtEdge() const = 0;
    // Roam mode "always".
    virtual bool roamsFreely() const = 0;
    virtual const std::string& chosenAvatarId() const = 0;
    // Moves to the display an announcement is shown on, when there is one to move to.
    virtual void enterAnnouncementDisplay() = 0;
};

// Brings the character on stage for an announcement and off again afterwards: where it
// stands, peeking in from an edge while it is hidden, or by handing the desk over to the
// announcement's avatar (or walking in from the edge itself, for alarms).
class AnnouncementStaging {
public:
    AnnouncementStaging(StagingContext& context, StageCharacter& character,
                        EdgeVisitController& visit, HandoverController& handover,
                        AvatarSwapper& avatars, RandomSource& random)
        : context_(context)
        , character_(character)
        , visit_(visit)
        , handover_(handover)
        , avatars_(avatars)
        , random_(random) {}

    // Starts bringing the character on stage; true when the performance can begin at once.
    bool prepare(const schedules::Announcement& announcement);
    // Whether the character has arrived on stage.
    bool ready() const;
    // The performance is over: off stage again, and the chosen avatar back.
    void finish();

private:
    enum class Way { InPlace, EdgeVisit, Handover };

    StagingContext& context_;
    StageCharacter& character_;
    EdgeVisitController& visit_;
    HandoverController& handover_;
    AvatarSwapper& avatars_;
    RandomSource& random_;
    Way way_ = Way::InPlace;
};

} // namespace tiko::ui
