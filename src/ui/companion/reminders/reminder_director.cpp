/*
 * Carries due alarms, due reminders and announcements handed in from outside through one priority
 * queue and acts them out one at a time. A single timer drives the checks: each check saves the
 * schedules it moved, queues what came due and arms the next one. The per-frame update takes a
 * queue entry only when nothing is prepared or performing; its start closure leads to run, which
 * either begins the performance or parks the announcement in pending_ until the character is
 * ready. Alarms skip that path while hidden and sound at once.
 */
#include "reminder_director.h"

#include <algorithm>

namespace tiko::ui {
namespace {

// Pausing recognises reminders by this prefix alone, so their announcement keys must begin with
// it.
constexpr const char* kReminderKeyPrefix = "reminder:";
// Both the alarm itself and its lead warning.
constexpr const char* kAlarmKeyPrefix = "alarm:";

bool isAlarmKey(const std::string& key) {
    return key.starts_with(kAlarmKeyPrefix);
}

PageError errorOf(const Status& status) {
    return PageError{"Error", status.error()};
}

} // namespace

// The sound player, timer service, clock and sink are kept as plain pointers and must outlive the
// director. No check is armed until schedules are adopted or startWithout runs.
ReminderDirector::ReminderDirector(ReminderHooks hooks, SoundPlayer& sound, TimerService& timers,
                                   const Clock& clock, const MonotonicClock& steady,
                                   const schedules::LocalTimeZone& zone, PageLogSink& sink)
    : hooks_(std::move(hooks))
    , sound_(&sound)
    , timers_(&timers)
    , clock_(&clock)
    , sink_(&sink)
    , log_("REMINDER", sink)
    , queue_(sink)
    , reminders_(clock, sink)
    , alarms_(clock, steady, zone, sink) {}

// The timer callback captures this, so an armed check must not outlast the object.
ReminderDirector::~ReminderDirector() {
    cancelCheck();
}

// A null repository is accepted: the reminders run but are not stored. A failed save is only
// logged, and the schedule in memory carries on.
void ReminderDirector::adopt(std::shared_ptr<schedules::ReminderRepository> repository,
                             std::vector<schedules::Reminder> reminders) {
    reminderRepository_ = std::move(repository);
    reminders_.restore(std::move(reminders));
    if (reminderRepository_) {
        if (auto saved = reminderRepository_->saveSchedules(reminders_.reminders()); !saved.ok()) {
            log_.warn("Could not persist restored reminder schedule", errorOf(saved));
        }
    }
    scheduleNextCheck();
}

// Unlike adopt, this writes nothing back; alarms are stored by the first check that moves them or
// finds one due.
void ReminderDirector::adoptAlarms(std::shared_ptr<schedules::AlarmRepository> repository,
                                   std::vector<schedules::Alarm> alarms) {
    alarmRepository_ = std::move(repository);
    alarms_.restore(std::move(alarms));
    scheduleNextCheck();
}

// An absent list leaves that kind untouched, which is not the same as passing an empty one. The
// timer is set again because its delay came from the old lists.
void ReminderDirector::adoptEdits(std::optional<std::vector<schedules::Reminder>> reminders,
                                  std::optional<std::vector<schedules::Alarm>> alarms) {
    if (reminders) {
        reminders_.replaceAll(std::move(*reminders));
    }
    if (alarms) {
        alarms_.restore(std::move(*alarms));
    }
    scheduleNextCheck();
}

// The check is armed even without reminders, because alarms share its timer.
void ReminderDirector::startWithout() {
    reminders_.load({});
    scheduleNextCheck();
}

void ReminderDirector::enqueueAnnouncement(schedules::Announcement announcement) {
    EventQueue::Entry entry;
    entry.key = announcement.key;
    entry.priority = announcement.priority;
    // Builders always set an expiry; zero stands for none.
    if (announcement.expiresAt > 0) {
        entry.expiresAt = announcement.expiresAt;
    }
    // Moved last, after the key, priority and expiry have been read. The closure owns the
    // announcement, so it can wait in the queue after the caller's object is gone.
    entry.start = [this, a = std::move(announcement)] { run(a); };
    queue_.push(std::move(entry));
    if (hidden_) {
        ringQueuedAlarms();
    }
}

void ReminderDirector::onSchedulesWritten(std::function<void()> listener) {
    schedulesWritten_ = std::move(listener);
}

// The performance is destroyed, not cancelled, so the bubble it may have shown has to be cleared
// here.
void ReminderDirector::stop() {
    cancelCheck();
    queue_.clear();
    pending_.reset();
    performance_.reset();
    setBubble(std::nullopt);
}

void ReminderDirector::update(double dt) {
    if (pending_) {
        if (!hooks_.isReadyForReminder()) {
            return;
        }
        // Moved out before the reset, since startPerformance takes a reference and the reset
        // destroys the stored value.
        const schedules::Announcement announcement = std::move(*pending_);
        pending_.reset();
        startPerformance(announcement);
        return;
    }
    if (performance_) {
        performance_->update(dt);
        if (performance_->isDone()) {
            // Reset first, so isPerforming is already false if the hook asks.
            performance_.reset();
            hooks_.finishReminder();
        }
        return;
    }
    // Asked before take, which removes the entry: a busy character leaves the queue intact, though
    // entries may expire meanwhile.
    if (hooks_.isBusy()) {
        return;
    }
    if (auto entry = queue_.take(clock_->nowMs()); entry && entry->start) {
        entry->start();
    }
}

void ReminderDirector::setPaused(bool paused) {
    // A repeated pause must not overwrite pausedAtMs_, or resuming would defer the reminders by
    // too little.
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (paused) {
        pausedAtMs_ = clock_->nowMs();
        queue_.clear(
            [](const EventQueue::Entry& e) { return e.key.starts_with(kReminderKeyPrefix); });
        log_.info("Reminders paused; alarms still ring");
        // Overdue reminders are left alone while paused; the next check waits for the alarms.
        scheduleNextCheck();
        return;
    }
    // Paused at 1000 and resumed at 61000, reminders move on by 60000 ms. The floor of zero keeps
    // a clock set back during the pause from pulling them earlier.
    reminders_.deferAll(std::max<std::int64_t>(0, clock_->nowMs() - pausedAtMs_));
    log_.info("Reminders resumed");
    scheduleNextCheck();
}

void ReminderDirector::setHidden(bool hidden) {
    if (hidden == hidden_) {
        return;
    }
    // Set before ringing, because run checks hidden_ to choose the notification path.
    hidden_ = hidden;
    if (hidden) {
        ringQueuedAlarms();
    }
}

void ReminderDirector::cancelCurrent() {
    // A pending announcement has no performance to cancel, but the character was already asked to
    // prepare, so finishReminder is still due.
    if (pending_) {
        pending_.reset();
        hooks_.finishReminder();
        return;
    }
    if (performance_) {
        performance_->cancel();
        performance_.reset();
        hooks_.finishReminder();
    }
}

std::function<void()> ReminderDirector::subscribeBubble(BubbleListener listener) {
    return listeners_.add(std::move(listener));
}

void ReminderDirector::scheduleNextCheck() {
    cancelCheck();
    // While reminders are paused their overdue entries stay overdue; only the alarms count.
    const std::int64_t delay =
        paused_ ? alarms_.sleepMs() : std::min(reminders_.sleepMs(), alarms_.sleepMs());
    checkTimer_ = timers_->start(delay, [this] {
        // This timer has fired, so its id is dropped before scheduleNextCheck would try to cancel
        // it.
        checkTimer_.reset();
        queueDue();
        scheduleNextCheck();
    });
}

void ReminderDirector::cancelCheck() {
    if (checkTimer_) {
        timers_->cancel(*checkTimer_);
        checkTimer_.reset();
    }
}

void ReminderDirector::queueDue() {
    const std::int64_t now = clock_->nowMs();
    bool wrote = false;
    // Runs before takeDue, and its result counts on its own: moved alarms are saved even when none
    // is due.
    const bool alarmsMoved = alarms_.followClockJump();
    const auto dueAlarms = alarms_.takeDue();
    if ((alarmsMoved || !dueAlarms.empty()) && alarmRepository_) {
        const Status saved = alarmRepository_->saveAll(alarms_.alarms());
        if (!saved.ok()) {
            log_.warn("Could not persist alarm schedule", errorOf(saved));
        }
        wrote = saved.ok();
    }
    for (const auto& due : dueAlarms) {
        enqueueAnnouncement(due.moment == schedules::AlarmScheduler::Moment::Lead
                                ? schedules::alarmWarningAnnouncement(due.alarm)
                                : schedules::alarmAnnouncement(due.alarm, now));
    }
    const bool remindersMoved = reminders_.rescheduleBeyondInterval();
    // While paused takeDue is not called at all, so overdue reminders stay in the scheduler for
    // deferAll.
    const auto dueReminders = paused_ ? std::vector<schedules::Reminder>{} : reminders_.takeDue();
    if ((remindersMoved || !dueReminders.empty()) && reminderRepository_) {
        const Status saved = reminderRepository_->saveAll(reminders_.reminders());
        if (!saved.ok()) {
            log_.warn("Could not persist reminder schedule", errorOf(saved));
        }
        wrote = wrote || saved.ok();
    }
    for (const auto& reminder : dueReminders) {
        enqueueAnnouncement(schedules::reminderAnnouncement(reminder, now));
    }
    // Told at most once per check, and only if a save succeeded.
    if (wrote && schedulesWritten_) {
        schedulesWritten_();
    }
}

void ReminderDirector::ringQueuedAlarms() {
    // Nothing queued is acted out while hidden, so an alarm would wait there until it expired.
    // Started now, it rings through run instead.
    const auto alarms = queue_.takeAll(
        clock_->nowMs(), [](const EventQueue::Entry& e) { return isAlarmKey(e.key); });
    // The entries are already out of the queue, so a hook that enqueues more cannot disturb this
    // loop.
    for (const auto& entry : alarms) {
        if (entry.start) {
            entry.start();
        }
    }
}

void ReminderDirector::run(const schedules::Announcement& announcement) {
    if (hidden_ && isAlarmKey(announcement.key)) {
        announceWhileHidden(announcement);
        return;
    }
    if (hooks_.prepareForReminder(announcement)) {
        startPerformance(announcement);
    } else {
        // Copied, because the reference points into a queue entry that is gone after this frame's
        // update.
        pending_ = announcement;
    }
}

// Leaves pending_ and performance_ alone, so an announcement already in progress continues.
void ReminderDirector::announceWhileHidden(const schedules::Announcement& announcement) {
    sound_->play(announcement.sound);
    if (hooks_.notifyWhileHidden) {
        hooks_.notifyWhileHidden(announcement);
    }
    log_.info("Announced \"" + announcement.key + "\" while hidden");
}

void ReminderDirector::startPerformance(const schedules::Announcement& announcement) {
    sound_->play(announcement.sound);
    performance_ = std::make_unique<ReminderPerformance>(
        announcement, hooks_.player,
        [this](const std::optional<std::string>& text) { setBubble(text); }, *sink_);
}

void ReminderDirector::setBubble(const std::optional<std::string>& text) {
    if (text == bubbleText_) {
        return;
    }
    // Stored before telling, so listeners that call getBubbleText see the new text.
    bubbleText_ = text;
    listeners_.tell(bubbleText_);
}

} // namespace tiko::ui
