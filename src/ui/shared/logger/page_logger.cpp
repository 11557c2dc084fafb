/*
 * Turns a page's log call into one line of text for the shared sink. The sink is asked first, so a
 * dropped level costs no formatting, and the finished text goes through printableLine last so that
 * the message and detail are covered too.
 */
#include "page_logger.h"

#include "base/printable_line.h"

namespace tiko::ui {

std::string PageLogger::formatLine(std::string_view tag, std::string_view message,
                                   const PageLogDetail& detail) {
    std::string line;
    line.reserve(tag.size() + message.size() + 16);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    if (const auto* text = std::get_if<std::string>(&detail)) {
        line += ' ';
        line += *text;
    } else if (const auto* err = std::get_if<PageError>(&detail)) {
        line += ' ';
        line += err->name;
        line += ": ";
        line += err->message;
    } else if (const auto* value = std::get_if<nlohmann::json>(&detail)) {
        line += ' ';
        // Invalid UTF-8 becomes U+FFFD here; the default strict handler would throw out of a log
        // call.
        line += value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return printableLine(line);
}

void PageLogger::log(PageLogLevel level, std::string_view message, const PageLogDetail& detail) {
    if (!sink_->keeps(level)) {
        return;
    }
    sink_->forward(level, formatLine(tag_, message, detail));
}

} // namespace tiko::ui
