/*
 * The running timer is itself the shown state. Its end clears timer_ before changed_ runs, so
 * shown() is already false there; show does not call changed_, leaving that redraw to its caller.
 */
#include "copied_notice.h"

namespace tiko::ui::settings_avatars {

CopiedNotice::CopiedNotice(TimerService& timers, std::function<void()> changed)
    : timers_(timers)
    , changed_(std::move(changed)) {}

CopiedNotice::~CopiedNotice() {
    stop();
}

void CopiedNotice::show() {
    // The earlier countdown would otherwise end the new notice too soon.
    stop();
    timer_ = timers_.start(kCopiedNoticeMs, [this] {
        timer_.reset();
        changed_();
    });
}

void CopiedNotice::stop() {
    if (timer_) {
        timers_.cancel(*timer_);
        timer_.reset();
    }
}

} // namespace tiko::ui::settings_avatars
