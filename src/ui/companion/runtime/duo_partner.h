#pragma once

#include "runtime_ports.h"
#include "ui/companion/animation/animation_player.h"
#include "ui/companion/duo/duo_director.h"
#include "ui/shared/page/lifetime.h"
#include "ui/shared/settings/app_settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// The second avatar that drops by now and then: it is loaded when duo visits are on, the
// director decides when it visits and what the two act out, and its own player animates it.
class DuoPartner {
public:
    // What the partner needs to know of the main character.
    struct Main {
        std::string chosenAvatarId;
        std::vector<std::string> clipNames;
        std::string name;
        double animationSpeed = 1;
        double scale = 1; // the user's character scale
    };

    DuoPartner(AvatarSource& avatars, const Clock& clock, RandomSource& random, PageLogSink& sink,
               std::function<void()> redraw);
    ~DuoPartner();
    DuoPartner(const DuoPartner&) = delete;
    DuoPartner& operator=(const DuoPartner&) = delete;

    // After every settings application and avatar swap: loads, keeps or drops the partner and
    // tells the director.
    void sync(const settings::DuoSettings& duo, double avatarRevision, const Main& main);
    // "Invite partner now": true when the invitation was taken (now or once the partner loads).
    bool invite();
    void cancel(std::string_view reason) { director_.cancelVisit(reason); }

    // One normal frame: the visit's state, or none.
    std::optional<DuoVisitState> tick(double dt, const DuoTickContext& context);
    void updatePlayer(double dt);

    bool loaded() const { return player_ != nullptr; }
    bool active() const { return director_.isActive(); }
    const std::optional<DuoVisitState>& state() const { return state_; }
    const DuoDirector& director() const { return director_; }
    const std::string& partnerId() const { return partnerId_; }
    // The partner's box on screen; the main character's size until a partner is loaded.
    Size size(Size mainSize) const;
    const CharacterManifest* manifest() const { return loaded() ? &manifest_ : nullptr; }
    const AnimationPlayer* player() const { return player_.get(); }
    double renderScale() const { return manifest_.defaultScale * main_.scale; }

private:
    void load(const std::string& id, std::uint64_t token, bool fallback);
    void install(PreparedAvatar avatar);
    void drop();
    void configure();

    AvatarSource& avatars_;
    PageLogger log_;
    DuoDirector director_;
    std::function<void()> redraw_;
    settings::DuoSettings duo_;
    Main main_;
    std::string partnerId_; // loaded, or being loaded
    double partnerRevision_ = -1;
    CharacterManifest manifest_;
    std::unique_ptr<AnimationPlayer> player_;
    PageLogSink& sink_;
    std::uint64_t token_ = 0;
    bool inviteWaiting_ = false;
    std::optional<DuoVisitState> state_;
    std::string lastPartnerPose_;
    Lifetime lifetime_;
};

} // namespace tiko::ui
