/*
 * Keeps the settings document and the last position as JSON text in a key/value table. Loads go
 * from row to text to parsed JSON to a repaired value, and saves run the other way as one upsert.
 * A missing or unparsable row is an ordinary outcome, whereas a database error is passed back to
 * the caller as a failure.
 */
#include "settings_repository.h"

#include "base/json_depth.h"

namespace tiko::settings {

Result<Json> parseStoredJson(const std::string& text) {
    // Checked on the raw text before parsing, so an over-deep document is never built as a tree
    // that later code would walk.
    if (json_depth::textTooDeep(text)) {
        return Result<Json>::failure("nested deeper than " + std::to_string(json_depth::kMaxDepth) +
                                     " levels");
    }
    // A number too large for a double is an out_of_range error rather than a parse_error.
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        return Result<Json>::failure(e.what());
    }
}

SettingsRepository::SettingsRepository(std::shared_ptr<db::Database> db, ui::PageLogSink& sink)
    : db_(std::move(db))
    , log_("DB", sink) {}

// Three outcomes: a failure when the query fails, an empty optional when the key has no row,
// otherwise the text.
Result<std::optional<std::string>> SettingsRepository::readValue(const std::string& key) {
    using R = Result<std::optional<std::string>>;
    auto rows = db_->select("SELECT value FROM settings WHERE key = $1", {key});
    if (!rows) {
        return R::failure(rows.error());
    }
    if (rows.value().empty()) {
        return std::optional<std::string>();
    }
    const auto& v = rows.value().front()["value"];
    if (v.is_string()) {
        return std::optional<std::string>(v.get<std::string>());
    }
    // A number or null in the text column: hand it on as JSON text.
    return std::optional<std::string>(v.dump());
}

Status SettingsRepository::writeValue(const std::string& key, const std::string& text) {
    // One statement covers both the first save and later ones. The conflict clause relies on `key`
    // being unique in the table.
    auto r = db_->execute("INSERT INTO settings (key, value) VALUES ($1, $2) "
                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                          {key, text});
    if (!r) {
        return Status::failure(r.error());
    }
    return {};
}

Result<AppSettings> SettingsRepository::loadSettings() {
    auto raw = readValue(kSettingsKey);
    if (!raw) {
        return Result<AppSettings>::failure(raw.error());
    }
    // No row is the normal state before the first save and after `clearAll`, hence info rather
    // than error.
    if (!raw.value()) {
        log_.info("No saved settings; using defaults");
        return AppSettings{};
    }
    const auto parsed = parseStoredJson(*raw.value());
    if (!parsed) {
        // The bad text stays in the table; only the next save replaces it.
        log_.error("Saved settings were not valid JSON; using defaults",
                   ui::PageError{"SyntaxError", parsed.error()});
        return AppSettings{};
    }
    // JSON that parses but has wrong types or unknown keys is not rejected here; it is repaired
    // key by key.
    return normalizeSettings(parsed.value());
}

Status SettingsRepository::saveSettings(const AppSettings& settings) {
    return writeValue(kSettingsKey, toStoredText(settings));
}

Result<std::optional<SavedPosition>> SettingsRepository::loadPosition() {
    using R = Result<std::optional<SavedPosition>>;
    auto raw = readValue(kPositionKey);
    if (!raw) {
        return R::failure(raw.error());
    }
    if (!raw.value()) {
        return std::optional<SavedPosition>();
    }
    const auto parsed = parseStoredJson(*raw.value());
    // Unparsable text gives no position and no log line, while valid JSON of the wrong shape is
    // warned about below.
    if (!parsed) {
        return std::optional<SavedPosition>();
    }
    auto position = positionFromJson(parsed.value());
    if (!position) {
        log_.warn("Saved position was malformed; ignoring it");
    }
    return position;
}

Status SettingsRepository::savePosition(const SavedPosition& position) {
    return writeValue(kPositionKey, positionToJson(position).dump());
}

Status SettingsRepository::clearAll() {
    // Has no key filter, so it also removes rows written through `writeValue` under other keys.
    auto r = db_->execute("DELETE FROM settings");
    if (!r) {
        return Status::failure(r.error());
    }
    log_.info("All settings cleared");
    return {};
}

} // namespace tiko::settings
