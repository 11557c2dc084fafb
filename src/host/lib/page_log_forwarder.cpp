/*
 * Passes page log lines on under the target given at construction, matching each page level to the
 * logger's own. keeps asks the same logger, so its current level decides for the pages too.
 */
#include "page_log_forwarder.h"

#include <cstdio>

namespace tiko::host {

// The level is not checked against keeps here, so the line reaches standard error in any case.
void PageLogForwarder::forward(ui::PageLogLevel level, const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    switch (level) {
    case ui::PageLogLevel::Error:
        logger_.error(target_, line);
        break;
    case ui::PageLogLevel::Warn:
        logger_.warn(target_, line);
        break;
    case ui::PageLogLevel::Info:
        logger_.info(target_, line);
        break;
    case ui::PageLogLevel::Debug:
        logger_.debug(target_, line);
        break;
    }
}

bool PageLogForwarder::keeps(ui::PageLogLevel level) const {
    switch (level) {
    case ui::PageLogLevel::Error:
        return logger_.enabled(log::Level::Error);
    case ui::PageLogLevel::Warn:
        return logger_.enabled(log::Level::Warn);
    case ui::PageLogLevel::Info:
        return logger_.enabled(log::Level::Info);
    case ui::PageLogLevel::Debug:
        return logger_.enabled(log::Level::Debug);
    }
    // Reached only by a value outside the four levels.
    return false;
}

} // namespace tiko::host
