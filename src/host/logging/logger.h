#pragma once

#include <string>
#include <string_view>

namespace tiko::log {

enum class Level { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

const char* levelName(Level level);

// Module paths that name where a record comes from.
namespace target {
inline constexpr std::string_view kRoot = "tiko_mer_lib";
inline constexpr std::string_view kWindows = "tiko_mer_lib::windows";
inline constexpr std::string_view kTray = "tiko_mer_lib::tray";
inline constexpr std::string_view kMigration = "tiko_mer_lib::migration";
inline constexpr std::string_view kPlatformWindows = "tiko_mer_lib::platform::windows";
inline constexpr std::string_view kAvatars = "tiko_mer_lib::commands::avatars";
inline constexpr std::string_view kAi = "tiko_mer_lib::commands::ai";
} // namespace target

// Where host records go. Implementations must be safe to call from any thread.
class Logger {
public:
    virtual ~Logger() = default;
    virtual bool enabled(Level level) const = 0;
    virtual void write(Level level, std::string_view target, std::string_view message) = 0;
    // Debug mode: info records are written too while it is on.
    virtual void setVerbose(bool) {}

    void error(std::string_view target, std::string_view message) {
        log(Level::Error, target, message);
    }
    void warn(std::string_view target, std::string_view message) {
        log(Level::Warn, target, message);
    }
    void info(std::string_view target, std::string_view message) {
        log(Level::Info, target, message);
    }
    void debug(std::string_view target, std::string_view message) {
        log(Level::Debug, target, message);
    }
    void log(Level level, std::string_view target, std::string_view message) {
        if (enabled(level)) {
            write(level, target, message);
        }
    }
};

// Drops everything; for tools that have no log.
class NullLogger final : public Logger {
public:
    bool enabled(Level) const override { return false; }
    void write(Level, std::string_view, std::string_view) override {}
};

} // namespace tiko::log
