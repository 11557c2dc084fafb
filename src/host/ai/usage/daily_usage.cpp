/*
 * Keeps one small JSON record, a date and a number of calls, and changes it by reading, deciding
 * and rewriting the whole file. reserve() and release() do all three steps while holding the lock
 * from lockUsage(), whereas count() only reads. A record for another date is treated as no record,
 * so the number starts again from zero without a separate reset step. File errors travel up as
 * values, which reserve() sorts into its outcomes.
 */
#include "daily_usage.h"

#include "base/atomic_file.h"
#include "base/file_lock.h"
#include "base/private_files.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

namespace tiko::ai {

namespace fs = std::filesystem;

namespace {

// The lock covers one read and one small write; a holder that keeps it this long is stuck.
constexpr std::chrono::seconds kUsageLockPatience{10};

struct Record {
    std::string date;
    std::uint32_t count = 0;
};

// A missing file or one without a usable record gives a successful empty optional, so the next
// reserve() starts from zero and overwrites it. A failed read is a failure instead, and stops
// reserve() before it writes.
Result<std::optional<Record>> readRecord(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec) || ec) {
        return std::optional<Record>();
    }
    auto text = readWholeFile(file);
    if (!text) {
        return Result<std::optional<Record>>::failure("Could not read AI usage file: " +
                                                      text.error());
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const auto doc = nlohmann::json::parse(text.value(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::optional<Record>();
    }
    const auto date = doc.find("date");
    const auto count = doc.find("count");
    // The unsigned test refuses values such as -1 and 2.5. The range test must come before the
    // cast, or 4294967296 would wrap to 0.
    if (date == doc.end() || !date->is_string() || count == doc.end() ||
        !count->is_number_unsigned() ||
        count->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        return std::optional<Record>();
    }
    return std::optional<Record>(
        Record{date->get<std::string>(), static_cast<std::uint32_t>(count->get<std::uint64_t>())});
}

Status writeRecord(const fs::path& file, const Record& record) {
    nlohmann::ordered_json doc;
    doc["date"] = record.date;
    doc["count"] = record.count;
    std::string text;
    // dump() throws on a string that is not valid UTF-8, and the date comes unchecked from the
    // caller.
    try {
        text = doc.dump(2);
    } catch (const nlohmann::json::exception& e) {
        return Status::failure(std::string("Could not serialize AI usage: ") + e.what());
    }
    if (auto written = writeFileAtomically(file, text); !written) {
        return Status::failure("Could not save AI usage file: " + written.error());
    }
    return {};
}

// The lock file lies inside `dir`, so the folder has to exist before the lock can be taken.
// Callers keep the returned lock in a local variable until their write is done.
Result<FileLock> lockUsage(const fs::path& dir, const fs::path& lockFile) {
    if (Status made = createPrivateFolders(dir); !made) {
        return Result<FileLock>::failure("Could not create app data directory: " + made.error());
    }
    auto lock = FileLock::acquire(lockFile, kUsageLockPatience);
    if (!lock) {
        return Result<FileLock>::failure("Could not lock AI usage file: " + lock.error());
    }
    return lock;
}

} // namespace

DailyUsage::DailyUsage(fs::path appDataDir)
    : dir_(std::move(appDataDir)) {}

Result<std::uint32_t> DailyUsage::count(const std::string& date) const {
    // Whole-file writes let readers go without the lock.
    auto record = readRecord(file());
    if (!record) {
        return Result<std::uint32_t>::failure(record.error());
    }
    if (!record.value() || record.value()->date != date) {
        return std::uint32_t{0};
    }
    return record.value()->count;
}

DailyUsage::Reservation DailyUsage::reserve(const std::string& date, std::uint32_t cap) {
    using Outcome = Reservation::Outcome;
    const auto lock = lockUsage(dir_, lockFile());
    if (!lock) {
        return {Outcome::Unrecorded, 0, lock.error()};
    }
    const auto read = readRecord(file());
    if (!read) {
        return {Outcome::Unreadable, 0, read.error()};
    }
    Record record{date, 0};
    if (read.value() && read.value()->date == date) {
        record = *read.value();
    }
    const std::uint32_t before = record.count;
    // With a cap of 3, the counts 0, 1 and 2 are granted and 3 is refused; a cap of 0 refuses
    // nothing.
    if (cap > 0 && before >= cap) {
        return {Outcome::LimitReached, before, {}};
    }
    // At its largest value the count stays put, because wrapping to 0 would make a used-up day
    // look fresh.
    if (record.count < std::numeric_limits<std::uint32_t>::max()) {
        ++record.count;
    }
    if (auto written = writeRecord(file(), record); !written) {
        return {Outcome::Unrecorded, before, written.error()};
    }
    return {Outcome::Granted, before, {}};
}

Status DailyUsage::release(const std::string& date) {
    const auto lock = lockUsage(dir_, lockFile());
    if (!lock) {
        return Status::failure(lock.error());
    }
    const auto read = readRecord(file());
    if (!read) {
        return Status::failure(read.error());
    }
    // The zero test also protects the decrement below, which would otherwise wrap to 4294967295.
    if (!read.value() || read.value()->date != date || read.value()->count == 0) {
        return {};
    }
    Record record = *read.value();
    --record.count;
    return writeRecord(file(), record);
}

} // namespace tiko::ai
