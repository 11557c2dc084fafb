/*
 * Keeps the second character ready for duo visits and plays its part in them. A settings sync
 * decides whether a partner is wanted and starts a load; the load's callback installs a player,
 * and the director is then reconfigured with the clips now available. Each tick asks the director
 * for the visit's state and turns a changed pose into a clip, while the player's own time advances
 * separately. A shared token ties a load to the latest sync or drop, so late results are ignored.
 */
#include "duo_partner.h"

#include "companion_size.h"

namespace tiko::ui {

DuoPartner::DuoPartner(AvatarSource& avatars, const Clock& clock, RandomSource& random,
                       PageLogSink& sink, std::function<void()> redraw)
    : avatars_(avatars)
    , log_("APP", sink)
    , director_(clock, random, sink)
    , redraw_(std::move(redraw))
    , sink_(sink) {}

DuoPartner::~DuoPartner() {
    lifetime_.end();
}

void DuoPartner::sync(const settings::DuoSettings& duo, double avatarRevision, const Main& main) {
    duo_ = duo;
    main_ = main;
    const std::string wanted = duo.partnerCharacterId.value_or("");
    if (!duo.enabled || wanted.empty() || wanted == main.chosenAvatarId) {
        inviteWaiting_ = false;
        drop();
        configure();
        return;
    }
    // Also true while that load is still running, so repeated syncs do not restart it. A failed
    // load clears partnerId_, so the next sync tries again.
    if (wanted == partnerId_ && avatarRevision == partnerRevision_) {
        if (player_) {
            player_->setSpeed(main.animationSpeed);
        }
        configure();
        return;
    }
    // Only a different character ends a running visit; a new revision of the same one keeps the
    // old player until its replacement is installed.
    if (wanted != partnerId_ && director_.isActive()) {
        director_.cancelVisit("partner changed");
    }
    partnerId_ = wanted;
    partnerRevision_ = avatarRevision;
    load(wanted, ++token_, true);
}

void DuoPartner::load(const std::string& id, std::uint64_t token, bool fallback) {
    const Lifetime::Token alive = lifetime_.guard();
    avatars_.loadAvatar(id, [this, alive, id, token, fallback](Result<PreparedAvatar> result) {
        // The lifetime is tested first because token_ may only be read while this object exists.
        if (alive.expired() || token != token_) {
            return;
        }
        if (!result) {
            // The second attempt passes false, so one request makes at most two loads. partnerId_
            // keeps the wanted id, so a later sync does not take the substitute for a change.
            if (fallback && id != "tobble") {
                log_.warn("Duo partner avatar \"" + id +
                              "\" could not be loaded; trying \"tobble\"",
                          PageError{"Error", result.error()});
                load("tobble", token, false);
                return;
            }
            log_.error("Could not load duo partner avatar \"" + partnerId_ + "\"",
                       PageError{"Error", result.error()});
            drop();
            configure();
            return;
        }
        // Reached, for example, when the wanted avatar fails and "tobble" loads in its place while
        // the main character is "tobble" too.
        if (result.value().id == main_.chosenAvatarId) {
            drop(); // the partner would be the main character itself: no visits
            configure();
            return;
        }
        install(std::move(result.value()));
    });
}

void DuoPartner::install(PreparedAvatar avatar) {
    auto created = AnimationPlayer::create(std::move(avatar.clips), sink_);
    if (!created) {
        log_.error("Could not load duo partner avatar \"" + partnerId_ + "\"",
                   PageError{"Error", created.error()});
        drop();
        configure();
        return;
    }
    auto player = std::make_unique<AnimationPlayer>(std::move(created.value()));
    player->setSpeed(main_.animationSpeed);
    PlayOptions options;
    options.priority = AMBIENT;
    options.force = true;
    player->play("idle", options);
    manifest_ = std::move(avatar.manifest);
    player_ = std::move(player);
    lastPartnerPose_.clear();
    configure();
    // Runs after configure(), since the director must know the partner is loaded before it is
    // asked for a visit.
    if (inviteWaiting_) {
        inviteWaiting_ = false;
        director_.requestVisitNow();
    }
    if (redraw_) {
        redraw_();
    }
}

void DuoPartner::drop() {
    ++token_; // a load still under way is stale now
    if (director_.isActive()) {
        director_.cancelVisit("partner dropped");
    }
    player_.reset();
    partnerId_.clear();
    partnerRevision_ = -1;
    state_.reset();
}

void DuoPartner::configure() {
    DuoConfiguration c;
    c.settings = duo_;
    c.mainAvatarId = main_.chosenAvatarId;
    c.mainClipNames = main_.clipNames;
    c.mainName = main_.name;
    if (player_) {
        c.partnerClipNames = player_->getAvailableNames();
        c.partnerName = manifest_.name;
        c.partnerLoaded = true;
    }
    director_.configure(std::move(c));
}

bool DuoPartner::invite() {
    if (director_.requestVisitNow()) {
        return true;
    }
    // True here means the request is remembered: install() makes it once the player exists.
    if (!director_.isActive() && !player_ && !partnerId_.empty()) {
        inviteWaiting_ = true;
        return true;
    }
    return false;
}

std::optional<DuoVisitState> DuoPartner::tick(double dt, const DuoTickContext& context) {
    state_ = director_.tick(dt, context);
    // Forced play happens only on a change; repeating it each frame would keep requesting the same
    // clip.
    if (state_ && player_ && state_->partner.pose != lastPartnerPose_) {
        lastPartnerPose_ = state_->partner.pose;
        PlayOptions options;
        options.priority = REACTION;
        options.force = true;
        player_->play(lastPartnerPose_, options);
    }
    // Forgetting the pose lets the next visit play its first one even if it equals the last.
    if (!state_) {
        lastPartnerPose_.clear();
    }
    return state_;
}

void DuoPartner::updatePlayer(double dt) {
    if (player_) {
        player_->update(dt);
    }
}

Size DuoPartner::size(Size mainSize) const {
    return player_ ? companionSize(manifest_, renderScale()) : mainSize;
}

} // namespace tiko::ui
