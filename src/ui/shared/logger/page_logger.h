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

// Receives the kept lines of every page logger: the page console and the host log. Warnings
// and errors are kept; a verbose sink (debug mode) keeps info lines too.
class PageLogSink {
public:
    static constexpr PageLogLevel kThreshold = PageLogLevel::Warn;

    virtual ~PageLogSink() = default;
    virtual void forward(PageLogLevel level, const std::string& line) = 0;
    virtual bool keeps(PageLogLevel level) const {
        return static_cast<int>(level) >= static_cast<int>(kThreshold);
    }
    virtual void setVerbose(bool) {}
};

// A page module's logger, named by its tag ("APP", "DB", "STATE", ...). Lines its sink does
// not keep are dropped before they are formatted.
class PageLogger {
public:
    // Debug lines are never kept, verbose or not.
    static constexpr PageLogLevel kThreshold = PageLogSink::kThreshold;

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
    bool keeps(PageLogLevel level) const { return sink_->keeps(level); }

    // "[TAG] message detail", on one line whatever the message and detail hold.
    static std::string formatLine(std::string_view tag, std::string_view message,
                                  const PageLogDetail& detail);

private:
    std::string tag_;
    PageLogSink* sink_;
};

} // namespace tiko::ui
