#pragma once

#include "ui/shared/database/database.h"

#include <cstdint>

namespace tiko::schedules {

// A schedule record as its row stands in the table, with the place the row holds in the list.
// Whoever writes the row back keeps that place unless it means to move it.
template <typename Record>
struct StoredRow {
    Record record;
    std::int64_t sortOrder = 0;
};

// The row's sort order; the column is never NULL, but a value that is not a whole number
// counts as 0, as a row written without one would.
inline std::int64_t sortOrderOf(const db::Row& row) {
    const auto it = row.find("sort_order");
    return it != row.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

} // namespace tiko::schedules
