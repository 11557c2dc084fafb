/*
 * Stores each forwarded line and its level in two vectors that grow together, so one index
 * describes the same line in both, and lets a test search the lines by substring.
 */
#pragma once

#include "ui/shared/logger/page_logger.h"

#include <string>
#include <vector>

namespace tiko::test {

// Collects the kept lines of page loggers, with their levels.
class PageLogCapture final : public ui::PageLogSink {
public:
    void forward(ui::PageLogLevel level, const std::string& line) override {
        lines.push_back(line);
        levels.push_back(level);
    }
    // Only the verbose case is decided here; otherwise the base sink's rule holds. forward()
    // itself filters nothing.
    bool keeps(ui::PageLogLevel level) const override {
        return verbose ? level >= ui::PageLogLevel::Info : PageLogSink::keeps(level);
    }
    void setVerbose(bool on) override { verbose = on; }
    bool contains(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) {
            n += l.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> lines;
    std::vector<ui::PageLogLevel> levels;
    bool verbose = false;
};

} // namespace tiko::test
