/*
 * Follows the application in front poll by poll and hands the moments of its visit to
 * PoseRuleFiring, which picks the rules that play. Each observe first settles whether the visit
 * goes on, then checks long focus and media, so both can fire on the poll of arrival.
 * streakReached shares the long-focus flag with observe, so whichever comes first in a visit
 * silences the other.
 */
#include "app_visits.h"

namespace tiko::ui {

void AppVisits::observe(const ActivityApp& app, bool mediaPlaying, double stepSeconds,
                        double longFocusSeconds, const RulesInForce& rules, std::int64_t nowMs) {
    if (!visit_) {
        arrive(app, stepSeconds, rules, nowMs);
    } else if (visit_->app.key != app.key || visit_->app.category != app.category) {
        // An application in front for less than 15 s leaves without a "closed" moment. This fires
        // before arrive, which overwrites the visit.
        if (visit_->focusSeconds >= kUsedSeconds) {
            ActivityApp left = visit_->app;
            left.processName.reset();
            firing_.fire(rules, left, RuleTrigger::Closed, nowMs);
        }
        arrive(app, stepSeconds, rules, nowMs);
    } else {
        visit_->focusSeconds += stepSeconds;
    }

    if (!visit_->longFocusFired && visit_->focusSeconds >= longFocusSeconds) {
        visit_->longFocusFired = true;
        firing_.fire(rules, app, RuleTrigger::LongFocus, nowMs);
    }
    if (mediaPlaying && !visit_->mediaFired) {
        visit_->mediaFired = true;
        firing_.fire(rules, app, RuleTrigger::PlayingMedia, nowMs);
    }
}

void AppVisits::streakReached(const ActivityApp& app, const RulesInForce& rules,
                              std::int64_t nowMs) {
    if (visit_) {
        if (visit_->longFocusFired) {
            return;
        }
        visit_->longFocusFired = true;
    }
    firing_.fire(rules, app, RuleTrigger::LongFocus, nowMs);
}

void AppVisits::arrive(const ActivityApp& app, double stepSeconds, const RulesInForce& rules,
                       std::int64_t nowMs) {
    visit_ = Visit{app, stepSeconds, false, false};
    firing_.fire(rules, app, RuleTrigger::OpenedNow, nowMs);
}

} // namespace tiko::ui
