/*
 * Chooses how the character comes on stage for an announcement and undoes it afterwards. prepare()
 * picks an edge visit, a handover or the current spot and records it in way_, ready() polls the
 * chosen route, and finish() takes the character off again.
 */
#include "announcement_staging.h"

namespace tiko::ui {

bool AnnouncementStaging::prepare(const schedules::Announcement& announcement) {
    const std::optional<std::string>& avatar = announcement.avatarId;
    // Being hidden at the edge takes precedence, so an avatar is swapped in directly instead of
    // through a handover.
    if (context_.hiddenAtEdge()) {
        if (avatar) {
            avatars_.swap(*avatar, false);
        }
        context_.enterAnnouncementDisplay();
        character_.stop();
        visit_.start(random_.next() < 0.5 ? EdgeSide::Left : EdgeSide::Right);
        character_.passClicksThrough();
        way_ = Way::EdgeVisit;
    } else if (avatar && !avatars_.isShowing(*avatar)) {
        handover_.begin(*avatar);
        way_ = Way::Handover;
    } else if (announcement.entrance == schedules::EntranceKind::FromEdge &&
               context_.roamsFreely()) {
        // Handing over to the avatar already shown makes the same character enter from the edge.
        handover_.begin(avatars_.shownId());
        way_ = Way::Handover;
    } else {
        way_ = Way::InPlace;
    }
    return ready();
}

bool AnnouncementStaging::ready() const {
    switch (way_) {
    // A visit or handover called off meanwhile (a change of roam mode): present where it is.
    case Way::EdgeVisit:
        return visit_.presenting() || visit_.hidden();
    case Way::Handover:
        return handover_.presenting() || !handover_.active();
    case Way::InPlace:
        break;
    }
    return true;
}

void AnnouncementStaging::finish() {
    // The state is read afresh instead of from way_, since the roam mode may have changed during
    // the performance.
    if (context_.hiddenAtEdge()) {
        visit_.leave();
    } else if (handover_.active()) {
        handover_.leave();
    } else if (!avatars_.isShowing(context_.chosenAvatarId())) {
        avatars_.swap(context_.chosenAvatarId(), false);
    }
    way_ = Way::InPlace;
}

} // namespace tiko::ui
