#pragma once

// Shared by the fuzz targets: a sink for page log lines, and a check that stops the run with a
// readable reason, so that a broken property is kept as a crash input like any other fault.

#include "base/unicode/unicode_text.h"
#include "ui/shared/logger/page_logger.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tiko::fuzz {

class NullSink final : public ui::PageLogSink {
public:
    void forward(ui::PageLogLevel, const std::string& line) override {
        // Every line is formatted as it would be for the log, then dropped.
        (void)line.size();
    }
};

[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "property broken: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void check(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds) {
        fail(what, detail);
    }
}

// Whether a number is finite and inside [lo, hi].
inline bool within(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Whether text is well-formed UTF-8 (decoding replaces nothing that was not already U+FFFD).
inline bool isUtf8(std::string_view text) {
    return text::validUtf8(text) == text;
}

inline std::string bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace tiko::fuzz
