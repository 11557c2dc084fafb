/*
 * Schedules visits of a partner character and runs one at a time. configure() supplies the
 * settings and loaded clips, and tick() then starts a visit when it is due or invited, advances it
 * and clears it when it ends. The interval counts from the end of the last visit, whether finished
 * or cancelled. Listeners are told on each tick that starts, advances or ends a visit, and on a
 * cancellation.
 */
#include "ui/companion/duo/duo_director.h"

#include "ui/companion/duo/duo_placement.h"

#include <string>

namespace tiko::ui {

namespace {

constexpr std::int64_t kMsPerMinute = 60'000;

Rect mainBox(const DuoTickContext& context) {
    return {context.mainPosition.x, context.mainPosition.y, context.mainSize.width,
            context.mainSize.height};
}

} // namespace

DuoDirector::DuoDirector(const Clock& clock, RandomSource& random, PageLogSink& sink)
    : clock_(&clock)
    , random_(&random)
    , log_("STATE", sink)
    , lastVisitEndedAt_(clock.nowMs()) {}

void DuoDirector::configure(DuoConfiguration configuration) {
    // The old setting is read before it is overwritten. Only a switch from off to on restarts the
    // interval, so an avatar swap with the duo already enabled does not delay the next visit.
    const bool wasEnabled = configuration_ && configuration_->settings.enabled;
    configuration_ = std::move(configuration);
    if (configuration_->settings.enabled && !wasEnabled) {
        lastVisitEndedAt_ = clock_->nowMs();
    }
    if (visit_ && !isEligible()) {
        cancelVisit("no longer possible");
    }
}

std::optional<DuoVisitState> DuoDirector::tick(double dt, const DuoTickContext& context) {
    if (!isEligible() || context.blocked) {
        // This runs on every blocked or ineligible tick. It drops a pending invitation too, but
        // with no visit running it leaves the interval untouched.
        cancelVisit(context.blocked ? "blocked" : "not possible");
        return std::nullopt;
    }
    if (!visit_) {
        if (!invited_ && !visitDue()) {
            return std::nullopt;
        }
        invited_ = false;
        // The starting tick does not advance the visit; dt is first applied on the next one.
        startVisit(context);
    } else {
        // Placement is rebuilt from the current boxes each tick, so it follows a main character
        // that moves, while the side stays as chosen at the start.
        const DuoPlacement placement(context.workArea, mainBox(context), context.partnerSize,
                                     visit_->side());
        if (!visit_->advance(dt, placement)) {
            // The skit id is logged before reset() destroys the visit that holds it.
            log_.info("Duo visit ended", std::string(visit_->state().skitId));
            visit_.reset();
            lastVisitEndedAt_ = clock_->nowMs();
        }
    }
    listeners_.tell();
    return getState();
}

bool DuoDirector::requestVisitNow() {
    if (visit_ || !isEligible()) {
        return false;
    }
    // Only records the wish; the next tick() starts the visit without waiting for the interval, or
    // drops the wish if blocked.
    invited_ = true;
    return true;
}

void DuoDirector::cancelVisit(std::string_view reason) {
    invited_ = false;
    if (!visit_) {
        return;
    }
    log_.info("Duo visit cancelled", std::string(reason));
    // The visit is cleared before listeners are told, so getState() already gives them nothing.
    visit_.reset();
    lastVisitEndedAt_ = clock_->nowMs();
    listeners_.tell();
}

bool DuoDirector::isEligible() const {
    if (!configuration_) {
        return false;
    }
    const settings::DuoSettings& duo = configuration_->settings;
    // Requiring an allowed skit here means startVisit(), reached only after this check, has one to
    // choose from.
    return duo.enabled && duo.partnerCharacterId &&
           *duo.partnerCharacterId != configuration_->mainAvatarId &&
           configuration_->partnerLoaded && !allowedSkits(*configuration_).empty();
}

std::optional<DuoVisitState> DuoDirector::getState() const {
    if (!visit_) {
        return std::nullopt;
    }
    return visit_->state();
}

std::function<void()> DuoDirector::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void DuoDirector::startVisit(const DuoTickContext& context) {
    const Rect main = mainBox(context);
    const DuoSide side = DuoPlacement::chooseSide(context.workArea, main, context.partnerSize);
    const DuoPlacement placement(context.workArea, main, context.partnerSize, side);
    CastSkit skit = chooseSkit(*configuration_, recent_, *random_);
    // The id is logged first because the skit is moved into the visit below.
    log_.info("Duo visit started", skit.id);
    visit_.emplace(std::move(skit), side,
                   DuoVisit::interactingBudget(configuration_->settings.durationSeconds),
                   *configuration_, placement);
}

std::optional<double> DuoDirector::secondsUntilVisit() const {
    if (!isEligible()) {
        return std::nullopt;
    }
    if (invited_ || visit_) {
        return 0.0;
    }
    const std::int64_t interval = configuration_->settings.intervalMinutes * kMsPerMinute;
    // With a 20 minute interval and a visit that ended 5 minutes ago, 900000 ms are left, returned
    // as 900 s.
    const std::int64_t left = lastVisitEndedAt_ + interval - clock_->nowMs();
    return left > 0 ? static_cast<double>(left) / 1000.0 : 0.0;
}

bool DuoDirector::visitDue() const {
    // Reads configuration_ unchecked, so isEligible() must have passed first, as it has in tick().
    const std::int64_t interval = configuration_->settings.intervalMinutes * kMsPerMinute;
    return clock_->nowMs() - lastVisitEndedAt_ >= interval;
}

} // namespace tiko::ui
