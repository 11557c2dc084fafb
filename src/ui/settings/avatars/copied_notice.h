#pragma once

#include "ui/shared/page/timer_service.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace tiko::ui::settings_avatars {

// How long a copy button reads "Copied" after a copy.
inline constexpr std::int64_t kCopiedNoticeMs = 2000;

// The short-lived "Copied" state of a copy button: shown after each copy, gone a while after the
// last one.
class CopiedNotice {
public:
    CopiedNotice(TimerService& timers, std::function<void()> changed);
    ~CopiedNotice();
    CopiedNotice(const CopiedNotice&) = delete;
    CopiedNotice& operator=(const CopiedNotice&) = delete;

    // Shows it, for the full time again when it already showed.
    void show();
    bool shown() const { return timer_.has_value(); }

private:
    void stop();

    TimerService& timers_;
    std::function<void()> changed_;
    std::optional<TimerService::TimerId> timer_;
};

} // namespace tiko::ui::settings_avatars
