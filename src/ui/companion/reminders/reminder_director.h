#pragma once

#include "base/clock.h"
#include "event_queue.h"
#include "reminder_hooks.h"
#include "reminder_performance.h"
#include "sound_player.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/alarm_scheduler.h"
#include "ui/shared/schedules/announcement.h"
#include "ui/shared/schedules/local_time.h"
#include "ui/shared/schedules/reminder_repository.h"
#include "ui/shared/schedules/reminder_scheduler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// Presents reminders, alarms and comments one at a time: checks the schedules when something
// comes due, queues what is due by priority, waits until the character is free and on stage,
// and acts each one out with its sound and the speech bubble.
class ReminderDirector {
public:
    using BubbleListener = std::function<void(const std::optional<std::string>&)>;

    ReminderDirector(ReminderHooks hooks, SoundPlayer& sound, TimerService& timers,
                     const Clock& clock, const MonotonicClock& steady,
                     const schedules::LocalTimeZone& zone, PageLogSink& sink);
    ~ReminderDirector();
    ReminderDirector(const ReminderDirector&) = delete;
    ReminderDirector& operator=(const ReminderDirector&) = delete;

    // The saved reminders: restored (overdue ones move on without announcing), their schedules
    // written back, and the next check set.
    void adopt(std::shared_ptr<schedules::ReminderRepository> repository,
               std::vector<schedules::Reminder> reminders);
    void adoptAlarms(std::shared_ptr<schedules::AlarmRepository> repository,
                     std::vector<schedules::Alarm> alarms);
    // After the settings window edited them: reminders are taken as they are, alarms restored.
    void adoptEdits(std::optional<std::vector<schedules::Reminder>> reminders,
                    std::optional<std::vector<schedules::Alarm>> alarms);
    // The saved state could not be read: run with no reminders.
    void startWithout();
    void enqueueAnnouncement(schedules::Announcement announcement);
    // Told after a check stored reminders or alarms it moved on, so that the settings window
    // can show what is stored now.
    void onSchedulesWritten(std::function<void()> listener);
    // Cancels the check timer and forgets everything queued, prepared or playing (no hooks).
    void stop();

    // Once per frame.
    void update(double dt);

    // A performance runs or a prepared announcement waits for the character.
    bool isPerforming() const { return performance_ != nullptr || pending_.has_value(); }
    bool isPaused() const { return paused_; }
    // Pausing drops queued reminders (alarms and comments go on); resuming moves every
    // reminder on by the time spent paused.
    void setPaused(bool paused);
    // The user took hold of the character: the current announcement ends now.
    void cancelCurrent();
    // Hidden from the tray nothing is acted out, so alarms would expire unseen in the queue:
    // while hidden, each alarm and alarm warning rings at once and goes to notifyWhileHidden
    // instead, including those already queued when hiding. Reminders and comments still queue.
    void setHidden(bool hidden);
    bool isHidden() const { return hidden_; }

    const std::optional<std::string>& getBubbleText() const { return bubbleText_; }
    // Called on every change of the bubble text; the returned function unsubscribes.
    std::function<void()> subscribeBubble(BubbleListener listener);

    const schedules::ReminderScheduler& reminderScheduler() const { return reminders_; }
    const schedules::AlarmScheduler& alarmScheduler() const { return alarms_; }
    std::size_t queuedCount() const { return queue_.size(); }
    const ReminderPerformance* currentPerformance() const { return performance_.get(); }

private:
    void scheduleNextCheck();
    void cancelCheck();
    void queueDue();
    void ringQueuedAlarms();
    void run(const schedules::Announcement& announcement);
    void announceWhileHidden(const schedules::Announcement& announcement);
    void startPerformance(const schedules::Announcement& announcement);
    void setBubble(const std::optional<std::string>& text);

    ReminderHooks hooks_;
    SoundPlayer* sound_;
    TimerService* timers_;
    const Clock* clock_;
    PageLogSink* sink_;
    PageLogger log_;
    EventQueue queue_;
    schedules::ReminderScheduler reminders_;
    schedules::AlarmScheduler alarms_;
    std::shared_ptr<schedules::ReminderRepository> reminderRepository_;
    std::shared_ptr<schedules::AlarmRepository> alarmRepository_;
    std::function<void()> schedulesWritten_;
    std::optional<TimerService::TimerId> checkTimer_;
    std::unique_ptr<ReminderPerformance> performance_;
    std::optional<schedules::Announcement> pending_;
    bool paused_ = false;
    bool hidden_ = false;
    std::int64_t pausedAtMs_ = 0;
    std::optional<std::string> bubbleText_;
    Listeners<const std::optional<std::string>&> listeners_;
};

} // namespace tiko::ui
