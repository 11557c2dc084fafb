/*
 * Moves alarms between memory and their database table: rows become alarms through alarmFromRow,
 * and alarms become statement values through alarmRowParams. Nothing is cached, so each call works
 * on the table as it stands at that moment. A database error is handed back in the result, so
 * callers test the result before using its value.
 */
#include "alarm_repository.h"

namespace tiko::schedules {

AlarmRepository::AlarmRepository(std::shared_ptr<db::Database> db)
    : db_(std::move(db)) {}

Result<std::vector<Alarm>> AlarmRepository::loadAll() {
    auto rows = db_->select("SELECT * FROM alarms ORDER BY sort_order, at_minutes, id");
    if (!rows) {
        return Result<std::vector<Alarm>>::failure(rows.error());
    }
    std::vector<Alarm> out;
    for (const auto& row : rows.value()) {
        out.push_back(alarmFromRow(row));
    }
    return out;
}

// Alarms absent from the list keep their rows; taking one out needs remove().
Status AlarmRepository::saveAll(const std::vector<Alarm>& alarms) {
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        if (auto s = save(alarms[i], static_cast<std::int64_t>(i)); !s) {
            return s;
        }
    }
    return {};
}

Status AlarmRepository::save(const Alarm& alarm, std::int64_t sortOrder) {
    // The id decides between insert and update, and an update overwrites sort_order too. To keep a
    // row's place, pass the sort order that find() returned: the default of 0 would move a row
    // from place 3 to 0.
    auto r = db_->execute(
        "INSERT INTO alarms (id, label, message, enabled, at_minutes, repeat_daily, "
        "lead_minutes, avatar_id, next_trigger, lead_done, last_triggered, animation, "
        "sort_order) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) "
        "ON CONFLICT (id) DO UPDATE SET label = excluded.label, message = excluded.message, "
        "enabled = excluded.enabled, at_minutes = excluded.at_minutes, "
        "repeat_daily = excluded.repeat_daily, lead_minutes = excluded.lead_minutes, "
        "avatar_id = excluded.avatar_id, next_trigger = excluded.next_trigger, "
        "lead_done = excluded.lead_done, last_triggered = excluded.last_triggered, "
        "animation = excluded.animation, sort_order = excluded.sort_order",
        alarmRowParams(alarm, sortOrder));
    return r ? Status{} : Status::failure(r.error());
}

Result<std::optional<StoredRow<Alarm>>> AlarmRepository::find(const std::string& id) {
    auto rows = db_->select("SELECT * FROM alarms WHERE id = $1", {id});
    if (!rows) {
        return Result<std::optional<StoredRow<Alarm>>>::failure(rows.error());
    }
    if (rows.value().empty()) {
        // A missing row is a success holding nothing, which callers can tell from a failed query.
        return std::optional<StoredRow<Alarm>>();
    }
    const db::Row& row = rows.value().front();
    return std::optional<StoredRow<Alarm>>({alarmFromRow(row), sortOrderOf(row)});
}

Status AlarmRepository::remove(const std::string& id) {
    auto r = db_->execute("DELETE FROM alarms WHERE id = $1", {id});
    return r ? Status{} : Status::failure(r.error());
}

} // namespace tiko::schedules
