#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace tiko::ui {

enum class PageLogLevel { Debug, Info, Warn, Error };

// An error as a page reports it: "{name}: {message}".
struct PageError {
    std::string name;
    std::string message;
};

// What may follow a log message: nothing, a text as it is, an error, or any value (as JSON).
using PageLogDetail = std::variant<std::monostate, std::string, PageError, nlohmann::json>;

// Receives the kept lines of every page logger: the page console and the host log.
class PageLogSink {
public:
    virtual ~PageLogSink() = default;
    virtual void forward(PageLogLevel level, const std::string& line) = 0;
};

// A page module's logger, named by its tag ("APP", "DB", "STATE", ...). Only warnings and
// errors are kept; debug and info lines are dropped before they are formatted.
class PageLogger {
public:
    static constexpr PageLogLevel kThreshold = PageLogLevel::Warn;

    PageLogger(std::string tag, PageLogSink& sink)
        : tag_(std::move(tag))
        , sink_(&sink) {}

    void debug(std::string_view message, const PageLogDetail& detail = {}) {
        log(PageLogLevel::Debug, message, detail);
    }
    void info(std::string_view message, const PageLogDetail& detail = {}) {
        log(PageLogLevel::Info, message, detail);
    }
    void warn(std::string_view message, const PageLogDetail& detail = {}) {
        log(PageLogLevel::Warn, message, detail);
    }
    void error(std::string_view message, const PageLogDetail& detail = {}) {
        log(PageLogLevel::Error, message, detail);
    }
    void log(PageLogLevel level, std::string_view message, const PageLogDetail& detail);

    // "[TAG] message detail"
    static std::string formatLine(std::string_view tag, std::string_view message,
                                  const PageLogDetail& detail);

private:
    std::string tag_;
    PageLogSink* sink_;
};

} // namespace tiko::ui
