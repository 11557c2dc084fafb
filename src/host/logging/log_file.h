#pragma once

#include "base/clock.h"
#include "logger.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace tiko::log {

inline constexpr std::uintmax_t kLogSizeLimit = 40000;
inline constexpr Level kLogThreshold = Level::Warn;

// "[2026-03-04][09:15:02][tiko_mer_lib::tray][ERROR] message" plus a newline; date and time in UTC.
// The message is kept to its one line (printableLine).
std::string formatLogLine(std::int64_t epochMs, std::string_view target, Level level,
                          std::string_view message);

// An append-only text file that never grows past the limit: when the next record would take a
// non-empty file past it, the file is deleted and a fresh one started. A single record larger
// than the limit still goes into an empty file.
class SizeLimitedLogFile {
public:
    SizeLimitedLogFile(std::filesystem::path path, std::uintmax_t limit = kLogSizeLimit);
    ~SizeLimitedLogFile();
    SizeLimitedLogFile(const SizeLimitedLogFile&) = delete;
    SizeLimitedLogFile& operator=(const SizeLimitedLogFile&) = delete;

    // Creates the folder, and replaces a file that is already at or over the limit.
    bool open();
    void append(std::string_view bytes);
    const std::filesystem::path& path() const { return path_; }

private:
    bool reopen();
    std::uintmax_t currentSize() const;

    std::filesystem::path path_;
    std::uintmax_t limit_;
    std::FILE* file_ = nullptr;
};

// The host log: one size-limited file, warnings and errors only (info too in debug mode), one
// line per record.
class FileLogger final : public Logger {
public:
    FileLogger(std::filesystem::path path, const Clock& clock, Level threshold = kLogThreshold);

    bool open() { return file_.open(); }
    bool enabled(Level level) const override;
    void write(Level level, std::string_view target, std::string_view message) override;
    void setVerbose(bool verbose) override;

private:
    const Clock& clock_;
    const Level threshold_;
    std::atomic<bool> verbose_{false};
    std::mutex mutex_;
    SizeLimitedLogFile file_;
};

} // namespace tiko::log
