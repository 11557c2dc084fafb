/*
 * Opens a SQLite file, refuses one that is damaged, and runs SQL on it, turning JSON values into
 * bound parameters and result rows into JSON objects. A connection comes from `open`, which
 * returns it only after the journal switch, the schema read and the page check have succeeded.
 * `execute` and `select` both go through `prepare`, which compiles the text, matches its
 * placeholders to the values and binds them; they then step the statement to its end. Scripts skip
 * that path and go straight to `sqlite3_exec`. SQLite errors are worded by `lastErrorText`, while
 * `isDamage` decides whether a failed open means a bad file.
 */
#include "database.h"

#include "base/private_files.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <sqlite3.h>
#include <thread>

namespace tiko::db {
namespace {

// Ties finalizing to scope, so the early returns in `prepare` and a failed step release the
// statement too.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool isBlank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
            return false;
        }
    }
    return true;
}

// The number N of a placeholder "$N", or 0 when the name has another form.
std::size_t placeholderNumber(const char* name) {
    // The first digit must be 1 to 9, which refuses "$0" and "$01". `prepare` later looks values
    // up under the name rebuilt from the number, so "$01" would be counted as 1 but never found as
    // "$1".
    if (name == nullptr || name[0] != '$' || name[1] < '1' || name[1] > '9') {
        return 0;
    }
    const std::string_view digits(name + 1);
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Digits must fill the rest of the name: "$1a" stops early at the letter, and a number too
    // large for size_t sets `ec`; both give 0.
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return 0;
    }
    return n;
}

// Binds one value by its JSON type. `index` is SQLite's own parameter position, while `n` is the
// number written in the SQL and serves only the error message; the two can differ.
Status bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const Value& v, std::size_t n) {
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Value::value_t::null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case Value::value_t::boolean:
        rc = sqlite3_bind_int64(stmt, index, v.get<bool>() ? 1 : 0);
        break;
    case Value::value_t::number_integer:
        rc = sqlite3_bind_int64(stmt, index, v.get<std::int64_t>());
        break;
    case Value::value_t::number_unsigned: {
        const auto u = v.get<std::uint64_t>();
        // SQLite integers are signed 64-bit. 9223372036854775807 still binds as an integer; one
        // more goes in as a floating-point number, losing exactness instead of wrapping to a
        // negative.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            rc = sqlite3_bind_double(stmt, index, static_cast<double>(u));
        } else {
            rc = sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(u));
        }
        break;
    }
    case Value::value_t::number_float: {
        const double d = v.get<double>();
        // NaN and the infinities are bound as NULL.
        rc =
            std::isfinite(d) ? sqlite3_bind_double(stmt, index, d) : sqlite3_bind_null(stmt, index);
        break;
    }
    case Value::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on
        // `params` staying alive. Passing the size keeps any zero bytes inside the text.
        rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    default:
        return Status::failure("value for $" + std::to_string(n) +
                               " must be null, a boolean, a number or a text");
    }
    if (rc != SQLITE_OK) {
        return Status::failure(lastErrorText(db, rc));
    }
    return {};
}

Result<Statement> prepare(sqlite3* db, std::string_view sql, const Params& params) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    // Owned before the result code is looked at, so every return below finalizes it.
    Statement stmt(raw);
    if (rc != SQLITE_OK) {
        return Result<Statement>::failure(lastErrorText(db, rc));
    }
    // SQLite reports success with no statement when the text is empty or holds only comments.
    if (!stmt) {
        return Result<Statement>::failure("no statement in the SQL text");
    }
    // `tail` points just past the first statement. Only whitespace may follow: "SELECT 1; "
    // passes, while a second statement or even a trailing comment is refused.
    if (tail != nullptr && tail < sql.data() + sql.size() &&
        !isBlank(std::string(tail, sql.data() + sql.size()).c_str())) {
        return Result<Statement>::failure("only one statement may be run per call");
    }
    // Names are "$1", "$2", ...; SQLite numbers distinct names by first appearance, so each
    // value is bound by looking its name up.
    const int count = sqlite3_bind_parameter_count(stmt.get());
    std::size_t highest = 0;
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt.get(), i);
        const std::size_t n = placeholderNumber(name);
        // A bare "?" has no name and lands here as well, as do ":x" and "@x".
        if (n == 0) {
            return Result<Statement>::failure(std::string("unsupported placeholder ") +
                                              (name != nullptr ? name : "?") + "; use $1, $2, ...");
        }
        if (n > params.size()) {
            return Result<Statement>::failure("the statement uses $" + std::to_string(n) + " but " +
                                              std::to_string(params.size()) +
                                              " value(s) were given");
        }
        highest = std::max(highest, n);
    }
    // Catches surplus values at the end: three values with only $1 and $2 in the SQL give highest
    // 2 < 3 and fail. A gap passes: with $1 and $3, highest is 3 and the value for $2 is skipped
    // in the loop below.
    if (highest < params.size()) {
        return Result<Statement>::failure(std::to_string(params.size()) +
                                          " value(s) were given but the statement uses " +
                                          std::to_string(highest));
    }
    for (std::size_t n = 1; n <= params.size(); ++n) {
        const std::string name = "$" + std::to_string(n);
        // In "b = $2 AND a = $1", $2 has index 1 and $1 has index 2, so the number cannot serve as
        // the index. A placeholder used twice shares one index and is bound once.
        const int index = sqlite3_bind_parameter_index(stmt.get(), name.c_str());
        if (index == 0) {
            continue; // the value is not referenced
        }
        if (auto s = bindValue(db, stmt.get(), index, params[n - 1], n); !s) {
            return Result<Statement>::failure(s.error());
        }
    }
    return stmt;
}

Row readRow(sqlite3_stmt* stmt) {
    Row row = Row::object();
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        // Columns with the same name share one cell and the last one wins, so joins need aliases
        // to keep both.
        auto& cell = row[name != nullptr ? name : ""];
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            cell = static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
            break;
        case SQLITE_FLOAT:
            cell = sqlite3_column_double(stmt, i);
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, since fetching may convert the encoding
            // and change the length.
            const auto* text = sqlite3_column_text(stmt, i);
            const int bytes = sqlite3_column_bytes(stmt, i);
            cell =
                std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
            break;
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, i));
            const int bytes = sqlite3_column_bytes(stmt, i);
            cell = Row::array();
            // An empty blob may come back as a null pointer; with 0 bytes the loop never reads it.
            for (int b = 0; b < bytes; ++b) {
                cell.push_back(data[b]);
            }
            break;
        }
        default:
            cell = nullptr;
        }
    }
    return row;
}

bool isDamage(int rc) {
    // Extended codes keep the primary code in the low byte: 779 (SQLITE_CORRUPT_INDEX) & 0xff =
    // 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

// Reads the connection's current message, so call it before another call on that connection
// replaces it. Without a connection it falls back to the general text for the code.
std::string lastErrorText(sqlite3* db, int code) {
    const char* msg = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(msg != nullptr ? msg : "unknown error") + " (code " + std::to_string(code) +
           ")";
}

Database::~Database() {
    // Accepts null, and if statements are still unfinalized the connection lingers until the last
    // of them is gone.
    sqlite3_close_v2(db_);
}

Result<std::unique_ptr<Database>> Database::open(const std::filesystem::path& file,
                                                 const ConnectionOptions& options,
                                                 OpenFailure* failure) {
    using R = Result<std::unique_ptr<Database>>;
    OpenFailure ignored;
    OpenFailure& kind = failure != nullptr ? *failure : ignored;
    // Early returns report Other unless damage is recognised; None is set only once every check
    // has passed.
    kind = OpenFailure::Other;

    // SQLite creates the database 0644 less the umask, and gives its journal, WAL and shared
    // memory files the database's own mode; a database open to its owner only keeps them all
    // private. A file that cannot be prepared is left for SQLite to report.
    (void)preparePrivateFile(file);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        (void)makePrivate(std::filesystem::path(file) += suffix);
    }
    // SQLite expects the file name in UTF-8 whatever the platform's native path encoding is.
    const auto utf8 = file.u8string();
    const std::string name(utf8.begin(), utf8.end());
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails. Owning it first gets it
    // closed, and keeps it alive while its error message is read.
    std::unique_ptr<Database> db(new Database(raw, file));
    if (rc != SQLITE_OK) {
        if (isDamage(rc)) {
            kind = OpenFailure::NotADatabase;
        }
        return R::failure(lastErrorText(raw, rc));
    }
    sqlite3_extended_result_codes(raw, 1);
    // Set before the first statement, which may already meet another connection's lock.
    sqlite3_busy_timeout(raw, options.busyTimeoutMs);

    // The first statements read the header and the schema: a foreign or damaged file fails
    // here, and the quick check finds broken pages in the small file before anyone relies on
    // them.
    auto fail = [&](int code, const std::string& text) {
        if (isDamage(code)) {
            kind = OpenFailure::NotADatabase;
        }
        return R::failure(text);
    };
    // Runs a statement to its end and folds SQLITE_DONE into SQLITE_OK, so callers compare with
    // one value. `firstValue` receives the first column of the first row that has text there;
    // later rows are stepped over.
    auto run = [&](const char* sql, std::string* firstValue) -> int {
        sqlite3_stmt* s = nullptr;
        int code = sqlite3_prepare_v2(raw, sql, -1, &s, nullptr);
        Statement stmt(s);
        if (code != SQLITE_OK) {
            return code;
        }
        while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            if (firstValue != nullptr && firstValue->empty()) {
                const auto* t = sqlite3_column_text(stmt.get(), 0);
                *firstValue = t != nullptr ? reinterpret_cast<const char*>(t) : "";
            }
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };
    // Switching to write-ahead logging turns a read lock into a write lock. While another
    // connection makes the same switch (two pages opening a new file at once), SQLite refuses
    // at once instead of calling the busy handler, since waiting could deadlock: try again
    // within the busy timeout; the other connection's switch soon makes this one a no-op.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.busyTimeoutMs);
    int walCode = run("PRAGMA journal_mode = WAL", nullptr);
    // The mask also matches extended busy codes. With a timeout of 0 the deadline has already
    // passed, so the switch is tried just once.
    while ((walCode & 0xff) == SQLITE_BUSY && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        walCode = run("PRAGMA journal_mode = WAL", nullptr);
    }
    if (walCode != SQLITE_OK) {
        return fail(walCode, lastErrorText(raw, walCode));
    }
    std::string check;
    // Foreign key enforcement belongs to the connection, not the file, so it has to be turned on
    // at every open. Counting `sqlite_master` forces the schema to be read.
    for (const char* sql : {"PRAGMA foreign_keys = ON", "SELECT count(*) FROM sqlite_master"}) {
        if (const int code = run(sql, nullptr); code != SQLITE_OK) {
            return fail(code, lastErrorText(raw, code));
        }
    }
    if (const int code = run("PRAGMA quick_check", &check); code != SQLITE_OK) {
        return fail(code, lastErrorText(raw, code));
    }
    // The check can run without error and still report problems as rows; a sound file yields the
    // single row "ok".
    if (check != "ok") {
        kind = OpenFailure::NotADatabase;
        return R::failure("database disk image is malformed: " + check);
    }
    kind = OpenFailure::None;
    return R(std::move(db));
}

Result<ExecResult> Database::execute(std::string_view sql, const Params& params) {
    auto stmt = prepare(db_, sql, params);
    if (!stmt) {
        return Result<ExecResult>::failure(stmt.error());
    }
    int rc;
    // Rows, such as those from RETURNING, are discarded, but stepping must reach the end for the
    // statement to complete and its change count to be final.
    while ((rc = sqlite3_step(stmt.value().get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        return Result<ExecResult>::failure(lastErrorText(db_, rc));
    }
    // The count covers rows changed directly, not those touched by triggers or foreign key
    // actions. The row id is the connection's latest, so it is meaningful right after an INSERT.
    return ExecResult{sqlite3_changes64(db_), sqlite3_last_insert_rowid(db_)};
}

Result<Rows> Database::select(std::string_view sql, const Params& params) {
    auto stmt = prepare(db_, sql, params);
    if (!stmt) {
        return Result<Rows>::failure(stmt.error());
    }
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(stmt.value().get())) == SQLITE_ROW) {
        rows.push_back(readRow(stmt.value().get()));
    }
    // An error part way drops the rows gathered so far; no matches is a success with an empty
    // list.
    if (rc != SQLITE_DONE) {
        return Result<Rows>::failure(lastErrorText(db_, rc));
    }
    return rows;
}

Status Database::executeScript(std::string_view sql) {
    // `sqlite3_exec` needs a zero-terminated string, which a string_view does not promise.
    const std::string text(sql);
    char* err = nullptr;
    // Stops at the first failing statement. Those before it stay in effect unless the script, or
    // the caller, has opened a transaction and rolls it back.
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err != nullptr ? err : lastErrorText(db_, rc);
        // SQLite allocated the message, so it is copied into `msg` first and then released with
        // SQLite's own free, which accepts null.
        sqlite3_free(err);
        return Status::failure(msg + " (code " + std::to_string(rc) + ")");
    }
    return {};
}

} // namespace tiko::db
