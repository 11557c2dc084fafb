#pragma once

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace tiko::db {

// A value bound to a placeholder: null, a boolean (bound as 0 or 1), a number or a text.
using Value = nlohmann::json;

// An optional text column: the text, or NULL.
inline Value textOrNull(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value(nullptr);
}
using Params = std::vector<Value>;
// One result row keyed by column name, in column order: INTEGER and REAL arrive as numbers,
// TEXT as text, NULL as null (and a BLOB as an array of byte values).
using Row = nlohmann::ordered_json;
using Rows = std::vector<Row>;

struct ExecResult {
    std::int64_t rowsAffected = 0;
    std::int64_t lastInsertId = 0;
};

struct ConnectionOptions {
    // How long a statement waits for the other page's write lock before it fails.
    int busyTimeoutMs = 5000;
};

// What went wrong when a file could not be opened as a database.
enum class OpenFailure { None, NotADatabase, Other };

// One SQLite connection. Placeholders are written $1, $2, ... and take the values in order.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating if missing) the file with write-ahead logging, the busy timeout and
    // foreign keys on. `failure`, when given, tells a damaged or foreign file from other
    // errors such as a lock or a missing folder.
    static Result<std::unique_ptr<Database>> open(const std::filesystem::path& file,
                                                  const ConnectionOptions& options = {},
                                                  OpenFailure* failure = nullptr);

    // One statement; returns the rows it changed and the last inserted row id.
    Result<ExecResult> execute(std::string_view sql, const Params& params = {});
    // One statement; returns every row.
    Result<Rows> select(std::string_view sql, const Params& params = {});
    // Several statements without placeholders, run one after another.
    Status executeScript(std::string_view sql);

    const std::filesystem::path& path() const { return path_; }
    sqlite3* raw() const { return db_; }

private:
    Database(sqlite3* db, std::filesystem::path path)
        : db_(db)
        , path_(std::move(path)) {}

    sqlite3* db_;
    std::filesystem::path path_;
};

// "message (code N)" for the connection's last error.
std::string lastErrorText(sqlite3* db, int code);

} // namespace tiko::db
