#pragma once

#include "host/logging/logger.h"
#include "ui/shared/logger/page_logger.h"

#include <string>

namespace tiko::host {

// Kept page log lines go to standard error (the page console) and into the host log.
class PageLogForwarder final : public ui::PageLogSink {
public:
    PageLogForwarder(log::Logger& logger, std::string target)
        : logger_(logger)
        , target_(std::move(target)) {}

    void forward(ui::PageLogLevel level, const std::string& line) override;
    bool keeps(ui::PageLogLevel level) const override;
    void setVerbose(bool verbose) override { logger_.setVerbose(verbose); }

private:
    log::Logger& logger_;
    std::string target_;
};

} // namespace tiko::host
