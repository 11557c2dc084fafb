/*
 * Loads and stores reminders, and fills an empty table with the built-in set on loading. There are
 * two ways to write: save() and saveAll() put down whole records and create rows that are missing,
 * while saveSchedules() touches only the trigger times of rows that exist. Database errors come
 * back in the result, and no copy of the list is kept here.
 */
#include "reminder_repository.h"

namespace tiko::schedules {

ReminderRepository::ReminderRepository(std::shared_ptr<db::Database> db, ui::PageLogSink& sink)
    : db_(std::move(db))
    , log_("DB", sink) {}

Result<std::vector<Reminder>> ReminderRepository::loadOrSeed(std::int64_t nowMs) {
    using R = Result<std::vector<Reminder>>;
    auto rows = db_->select("SELECT * FROM reminders ORDER BY sort_order, id");
    if (!rows) {
        return R::failure(rows.error());
    }
    std::vector<Reminder> out;
    for (const auto& row : rows.value()) {
        out.push_back(reminderFromRow(row));
    }
    // Having no rows is the only test for seeding, so a table whose last row was removed is seeded
    // again on the next call.
    if (!out.empty()) {
        return out;
    }
    log_.info("No saved reminders; seeding the built-in set");
    out = builtInReminders();
    // The built-in reminders come without a due time, so each gets one before it is saved and
    // returned.
    for (auto& r : out) {
        scheduleFromNow(r, nowMs);
    }
    // The seeded list is returned only once it is stored; otherwise the caller gets the error and
    // no list.
    if (auto s = saveAll(out); !s) {
        return R::failure(s.error());
    }
    return out;
}

Status ReminderRepository::saveAll(const std::vector<Reminder>& reminders) {
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        if (auto s = save(reminders[i], static_cast<std::int64_t>(i)); !s) {
            return s;
        }
    }
    return {};
}

Status ReminderRepository::save(const Reminder& reminder, std::int64_t sortOrder) {
    // The values are bound by position, so reminderRowParams must keep to this column order. On a
    // known id every other column is replaced, sort_order included, so a caller changing one
    // reminder passes the place find() gave.
    auto r = db_->execute(
        "INSERT INTO reminders (id, kind, title, message, enabled, interval_minutes, animation, "
        "follow_up_animation, avatar_id, bubble_seconds, sound, last_triggered, next_trigger, "
        "sort_order) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14) "
        "ON CONFLICT (id) DO UPDATE SET kind = excluded.kind, title = excluded.title, "
        "message = excluded.message, enabled = excluded.enabled, "
        "interval_minutes = excluded.interval_minutes, animation = excluded.animation, "
        "follow_up_animation = excluded.follow_up_animation, avatar_id = excluded.avatar_id, "
        "bubble_seconds = excluded.bubble_seconds, sound = excluded.sound, "
        "last_triggered = excluded.last_triggered, next_trigger = excluded.next_trigger, "
        "sort_order = excluded.sort_order",
        reminderRowParams(reminder, sortOrder));
    return r ? Status{} : Status::failure(r.error());
}

Result<std::optional<StoredRow<Reminder>>> ReminderRepository::find(const std::string& id) {
    auto rows = db_->select("SELECT * FROM reminders WHERE id = $1", {id});
    if (!rows) {
        return Result<std::optional<StoredRow<Reminder>>>::failure(rows.error());
    }
    if (rows.value().empty()) {
        return std::optional<StoredRow<Reminder>>();
    }
    const db::Row& row = rows.value().front();
    return std::optional<StoredRow<Reminder>>({reminderFromRow(row), sortOrderOf(row)});
}

Status ReminderRepository::saveSchedules(const std::vector<Reminder>& reminders) {
    for (const auto& rem : reminders) {
        // An update rather than an upsert: a row deleted in the meantime is not brought back, and
        // a title or interval changed in the table since this list was read stays as it is. A
        // reminder that has not fired stores NULL for last_triggered.
        auto r = db_->execute(
            "UPDATE reminders SET last_triggered = $1, next_trigger = $2 WHERE id = $3",
            {rem.lastTriggered ? db::Value(*rem.lastTriggered) : db::Value(nullptr),
             rem.nextTrigger, rem.id});
        if (!r) {
            return Status::failure(r.error());
        }
    }
    return {};
}

Status ReminderRepository::remove(const std::string& id) {
    auto r = db_->execute("DELETE FROM reminders WHERE id = $1", {id});
    return r ? Status{} : Status::failure(r.error());
}

} // namespace tiko::schedules
