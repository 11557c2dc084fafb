#include "daily_usage.h"

#include "base/atomic_file.h"
#include "host/activity/unicode/unicode_text.h"

#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

namespace tiko::ai {

namespace fs = std::filesystem;

namespace {

struct Record {
    std::string date;
    std::uint32_t count = 0;
};

std::mutex& usageMutex() {
    static std::mutex m;
    return m;
}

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
    const auto doc = nlohmann::json::parse(text.value(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::optional<Record>();
    }
    const auto date = doc.find("date");
    const auto count = doc.find("count");
    if (date == doc.end() || !date->is_string() || count == doc.end() ||
        !count->is_number_unsigned() ||
        count->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        return std::optional<Record>();
    }
    return std::optional<Record>(
        Record{date->get<std::string>(), static_cast<std::uint32_t>(count->get<std::uint64_t>())});
}

} // namespace

DailyUsage::DailyUsage(fs::path appDataDir)
    : dir_(std::move(appDataDir)) {}

Result<std::uint32_t> DailyUsage::count(const std::string& date) const {
    std::lock_guard lock(usageMutex());
    auto record = readRecord(file());
    if (!record) {
        return Result<std::uint32_t>::failure(record.error());
    }
    if (!record.value() || record.value()->date != date) {
        return std::uint32_t{0};
    }
    return record.value()->count;
}

Status DailyUsage::increment(const std::string& date) {
    std::lock_guard lock(usageMutex());
    auto read = readRecord(file());
    if (!read) {
        return Status::failure(read.error());
    }
    Record record{date, 0};
    if (read.value() && read.value()->date == date) {
        record = *read.value();
    }
    if (record.count < std::numeric_limits<std::uint32_t>::max()) {
        ++record.count;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        return Status::failure("Could not create app data directory: " + ec.message());
    }
    nlohmann::ordered_json doc;
    doc["date"] = record.date;
    doc["count"] = record.count;
    std::string text;
    try {
        text = doc.dump(2);
    } catch (const nlohmann::json::exception& e) {
        return Status::failure(std::string("Could not serialize AI usage: ") + e.what());
    }
    if (auto written = writeFileAtomically(file(), text); !written) {
        return Status::failure("Could not save AI usage file: " + written.error());
    }
    return {};
}

} // namespace tiko::ai
