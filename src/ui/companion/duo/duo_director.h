#pragma once

#include "base/clock.h"
#include "ui/companion/duo/duo_configuration.h"
#include "ui/companion/duo/duo_visit.h"
#include "ui/companion/duo/duo_visit_state.h"
#include "ui/companion/duo/skit_choice.h"
#include "ui/shared/displays/desktop_geometry.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/page/random_source.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tiko::ui {

// Where the two characters are this frame, and whether a visit may go on.
struct DuoTickContext {
    Rect workArea;
    Point mainPosition; // top-left
    Size mainSize;
    Size partnerSize;
    bool blocked = false; // the character sleeps, is dragged or held
};

// Decides when the partner visits and runs the visit: one every `intervalMinutes` after the
// last one ended (or after the director started, or duo was switched on), or right away when
// invited.
class DuoDirector {
public:
    DuoDirector(const Clock& clock, RandomSource& random, PageLogSink& sink);

    // Switching duo on restarts the interval; a visit that is no longer possible is cancelled.
    void configure(DuoConfiguration configuration);
    // Once per frame: the visit's state, or none while no visit runs.
    std::optional<DuoVisitState> tick(double dt, const DuoTickContext& context);
    // A visit on the next tick whatever the interval; refused while a visit runs or none is
    // possible.
    bool requestVisitNow();
    // Drops a pending invitation; a running visit ends at once and the interval restarts.
    void cancelVisit(std::string_view reason);

    // A visit is possible: duo is on, a loaded partner other than the main avatar, and a skit
    // the switches allow.
    bool isEligible() const;
    bool isActive() const { return visit_.has_value(); }
    // How long until a visit may start (0 when invited or due); none while none is possible.
    std::optional<double> secondsUntilVisit() const;
    std::optional<DuoVisitState> getState() const;
    // Told whenever the visit's state changes (every frame of a visit, its start and its end).
    std::function<void()> subscribe(std::function<void()> listener);

private:
    void startVisit(const DuoTickContext& context);
    bool visitDue() const;

    const Clock* clock_;
    RandomSource* random_;
    PageLogger log_;
    std::optional<DuoConfiguration> configuration_;
    std::int64_t lastVisitEndedAt_;
    bool invited_ = false;
    std::optional<DuoVisit> visit_;
    RecentSkits recent_;
    Listeners<> listeners_;
};

} // namespace tiko::ui
