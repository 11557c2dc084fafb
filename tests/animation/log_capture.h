/*
 * Keeps the lines a page logger forwards to its sink, in arrival order, so a test can look for a
 * text anywhere within them.
 */
#pragma once

#include "ui/shared/logger/page_logger.h"

#include <string>
#include <vector>

// Collects the kept lines of page loggers.
struct LogCapture : tiko::ui::PageLogSink {
    std::vector<std::string> lines;
    // The level is dropped, so lines of different levels can't be told apart afterwards.
    void forward(tiko::ui::PageLogLevel, const std::string& line) override {
        lines.push_back(line);
    }
    bool has(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};
