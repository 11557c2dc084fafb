#pragma once

#include "avatar_swapper.h"
#include "stage_character.h"
#include "ui/companion/edges/avatar_handover.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>
#include <optional>
#include <string>

namespace tiko::ui {

// Another avatar presents an announcement (or the same one comes in from the edge for an
// alarm): the character walks off the nearer edge, the avatar is swapped, the presenter walks
// in, and afterwards the same in reverse, back to where the character stood.
class HandoverController {
public:
    using ChosenId = std::function<const std::string&()>;

    HandoverController(StageCharacter& character, AvatarSwapper& avatars, ChosenId chosen,
                       PageLogSink& sink);

    // Hands the desk to `visitorId` from where the character stands.
    void begin(const std::string& visitorId);
    void leave() { handover_.leave(); }
    // Ends it at once where the character is (a drag, a change of roam mode).
    void abort();

    bool active() const { return handover_.isActive(); }
    bool presenting() const { return handover_.isPresenting(); }
    std::optional<Entrance> entrance() const { return handover_.entrance(); }
    const AvatarHandover& handover() const { return handover_; }

    void update(double dt);

private:
    void swapTo(const std::string& id);
    void finish();

    StageCharacter& character_;
    AvatarSwapper& avatars_;
    ChosenId chosen_;
    PageLogger log_;
    AvatarHandover handover_;
    HandoverStage lastStage_ = HandoverStage::Idle;
    std::optional<std::string> visitor_;
};

} // namespace tiko::ui
