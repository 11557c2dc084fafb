/*
 * Turns log records into single text lines and appends them to a file that is deleted and started
 * afresh when the next record would not fit. FileLogger::write filters by level and formats before
 * it takes the mutex, so the lock covers just the file work. The stream may be null after a failed
 * open; append then tries to open it again and drops the record if that fails too.
 */
#include "log_file.h"

#include "base/printable_line.h"
#include "base/private_files.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace tiko::log {
namespace fs = std::filesystem;

const char* levelName(Level level) {
    switch (level) {
    case Level::Error:
        return "ERROR";
    case Level::Warn:
        return "WARN";
    case Level::Info:
        return "INFO";
    case Level::Debug:
        return "DEBUG";
    case Level::Trace:
        return "TRACE";
    }
    return "TRACE";
}

std::string formatLogLine(std::int64_t epochMs, std::string_view target, Level level,
                          std::string_view message) {
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds{epochMs}};
    // floor rounds towards the past, so times before 1970 work too. For example, 90061500 ms gives
    // day 1970-01-02 with 3661 whole seconds left, hence [1970-01-02][01:01:01].
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{floor<seconds>(t - day)};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%04d-%02u-%02u][%02d:%02d:%02d]", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    std::string line = stamp;
    // The brackets, the space, the newline and a five-letter level name come to 11 characters.
    line.reserve(line.size() + target.size() + message.size() + 12);
    line += '[';
    line += target;
    line += "][";
    line += levelName(level);
    line += "] ";
    line += printableLine(message);
    line += '\n';
    return line;
}

SizeLimitedLogFile::SizeLimitedLogFile(fs::path path, std::uintmax_t limit)
    : path_(std::move(path))
    , limit_(limit) {}

SizeLimitedLogFile::~SizeLimitedLogFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::uintmax_t SizeLimitedLogFile::currentSize() const {
    // Another process of ours (the command tool) may append to the same file, so ask the
    // file system rather than counting.
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    // A file that is missing or cannot be examined counts as empty, so neither caller deletes it.
    return ec ? 0 : size;
}

bool SizeLimitedLogFile::reopen() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    file_ = openPrivateForAppend(path_);
    return file_ != nullptr;
}

bool SizeLimitedLogFile::open() {
    std::error_code ec;
    (void)createPrivateFolders(path_.parent_path());
    if (currentSize() >= limit_) {
        fs::remove(path_, ec);
    }
    return reopen();
}

void SizeLimitedLogFile::append(std::string_view bytes) {
    if (file_ == nullptr && !reopen()) {
        return;
    }
    const auto size = currentSize();
    // With a limit of 40000, 39900 + 100 still fits, while 39950 + 100 starts a new file. The
    // stream is closed before the removal, since on POSIX it would otherwise go on writing to the
    // deleted file.
    if (size > 0 && size + bytes.size() > limit_) {
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ec;
        fs::remove(path_, ec);
        if (!reopen()) {
            return;
        }
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    // Flushed per record, so that the next currentSize call counts these bytes.
    std::fflush(file_);
}

FileLogger::FileLogger(fs::path path, const Clock& clock, Level threshold)
    : clock_(clock)
    , threshold_(threshold)
    , file_(std::move(path)) {}

bool FileLogger::enabled(Level level) const {
    // Lower numbers are more severe. Verbose raises Warn (2) to Info (3) but leaves a threshold of
    // Debug (4) as it is.
    const Level threshold =
        verbose_.load() && static_cast<int>(threshold_) < static_cast<int>(Level::Info)
            ? Level::Info
            : threshold_;
    return static_cast<int>(level) <= static_cast<int>(threshold);
}

void FileLogger::setVerbose(bool verbose) {
    verbose_.store(verbose);
}

void FileLogger::write(Level level, std::string_view target, std::string_view message) {
    if (!enabled(level)) {
        return;
    }
    const auto line = formatLogLine(clock_.nowMs(), target, level, message);
    // The size check, the replacement and the write in append must run as one step, or two threads
    // could both replace the file.
    std::lock_guard lock(mutex_);
    file_.append(line);
}

} // namespace tiko::log
