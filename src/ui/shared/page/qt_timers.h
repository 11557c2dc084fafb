#pragma once

#include "timer_service.h"

#include <QObject>
#include <QTimer>
#include <map>

namespace tiko::ui {

// TimerService over single-shot QTimers on the page's thread.
class QtTimers final : public QObject, public TimerService {
    Q_OBJECT
public:
    TimerId start(std::int64_t delayMs, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    TimerId nextId_ = 1;
    std::map<TimerId, QTimer*> timers_;
};

} // namespace tiko::ui
