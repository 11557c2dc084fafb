#pragma once

#include "alarm.h"
#include "base/result.h"
#include "stored_row.h"
#include "ui/shared/database/database.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tiko::schedules {

// The "alarms" table over the page's shared database handle.
class AlarmRepository {
public:
    explicit AlarmRepository(std::shared_ptr<db::Database> db);

    // Every row, repaired, ordered by sort order, time of day, id.
    Result<std::vector<Alarm>> loadAll();
    // Each alarm with its list position as sort order, one after another.
    Status saveAll(const std::vector<Alarm>& alarms);
    Status save(const Alarm& alarm, std::int64_t sortOrder = 0);
    // The row with this id as it stands now, repaired, with its sort order; nothing when there
    // is none.
    Result<std::optional<StoredRow<Alarm>>> find(const std::string& id);
    Status remove(const std::string& id);

private:
    std::shared_ptr<db::Database> db_;
};

} // namespace tiko::schedules
