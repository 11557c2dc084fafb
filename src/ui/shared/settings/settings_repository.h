#pragma once

#include "app_settings.h"
#include "base/result.h"
#include "ui/shared/database/database.h"
#include "ui/shared/logger/page_logger.h"

#include <memory>
#include <optional>
#include <string>

namespace tiko::settings {

inline constexpr const char* kSettingsKey = "settings";
inline constexpr const char* kPositionKey = "lastPosition";

// A stored row's JSON text parsed, or why it cannot be used: not JSON, a number out of range,
// or nested too deeply to be walked safely.
Result<Json> parseStoredJson(const std::string& text);

// The key/value rows of the "settings" table, over the page's shared database handle.
// Bad stored content never fails a load; only a failing database does.
class SettingsRepository {
public:
    SettingsRepository(std::shared_ptr<db::Database> db, ui::PageLogSink& sink);

    Result<std::optional<std::string>> readValue(const std::string& key);
    Status writeValue(const std::string& key, const std::string& text);

    Result<AppSettings> loadSettings();
    Status saveSettings(const AppSettings& settings);

    Result<std::optional<SavedPosition>> loadPosition();
    Status savePosition(const SavedPosition& position);

    // Deletes every row, the saved position included.
    Status clearAll();

private:
    std::shared_ptr<db::Database> db_;
    ui::PageLogger log_;
};

} // namespace tiko::settings
