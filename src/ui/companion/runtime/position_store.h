#pragma once

#include "base/result.h"
#include "ui/shared/displays/desktop_geometry.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/settings/app_settings.h"

#include <functional>
#include <optional>
#include <string>

namespace tiko::ui {

// Saves where the character rests, once per spot: a position recorded on every still frame is
// written as "lastPosition" 4 s after it last changed.
class PositionStore {
public:
    using Writer = std::function<Status(const settings::SavedPosition&)>;
    static constexpr std::int64_t kSaveDelayMs = 4000;

    PositionStore(Writer writer, TimerService& timers, PageLogSink& sink);
    ~PositionStore();
    PositionStore(const PositionStore&) = delete;
    PositionStore& operator=(const PositionStore&) = delete;

    void record(const std::string& displayId, Point position);
    // Writes the waiting position now.
    void flush();
    // Drops the timer; the waiting position is not written.
    void dispose();
    // The spot already stored (a restored position), so that resting there writes nothing.
    void assumeWritten(settings::SavedPosition position);

    const std::optional<settings::SavedPosition>& written() const { return written_; }
    const std::optional<settings::SavedPosition>& waiting() const { return waiting_; }

private:
    void write();
    void cancelTimer();

    Writer writer_;
    TimerService& timers_;
    PageLogger log_;
    std::optional<settings::SavedPosition> written_;
    std::optional<settings::SavedPosition> waiting_;
    TimerService::TimerId timer_ = 0;
};

} // namespace tiko::ui
