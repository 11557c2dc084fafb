#pragma once

#include "base/result.h"
#include "reminder.h"
#include "stored_row.h"
#include "ui/shared/database/database.h"
#include "ui/shared/logger/page_logger.h"

#include <memory>
#include <optional>
#include <vector>

namespace tiko::schedules {

// The "reminders" table over the page's shared database handle. Multi-row saves are single-row
// upserts one after another; the first failure stops the rest and is returned.
class ReminderRepository {
public:
    ReminderRepository(std::shared_ptr<db::Database> db, ui::PageLogSink& sink);

    // All rows in display order, repaired; an empty table is seeded with the built-in set,
    // scheduled from `nowMs`.
    Result<std::vector<Reminder>> loadOrSeed(std::int64_t nowMs);
    // Each record with its list position as sort order.
    Status saveAll(const std::vector<Reminder>& reminders);
    Status save(const Reminder& reminder, std::int64_t sortOrder = 0);
    // The row with this id as it stands now, repaired, with its sort order; nothing when there
    // is none.
    Result<std::optional<StoredRow<Reminder>>> find(const std::string& id);
    // Only last_triggered and next_trigger of each record's row.
    Status saveSchedules(const std::vector<Reminder>& reminders);
    Status remove(const std::string& id);

private:
    std::shared_ptr<db::Database> db_;
    ui::PageLogger log_;
};

} // namespace tiko::schedules
