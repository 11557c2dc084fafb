/*
 * Works out a new value for one environment variable from its current one and stores it in the
 * process environment. The decision depends on the current value alone, apart from the code that
 * reads and writes the environment. That environment is shared by the whole process, so apply the
 * tuning while no other thread is using it.
 */
#include "webview_tuning.h"

#include <cstdlib>

namespace tiko::platform {
namespace {

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c >> 5) == 0x6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            // Reached by a stray continuation byte (0x80 to 0xBF) or by 0xF8 and above.
            return false;
        }
        if (i + len > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Each length has a smallest code point: C0 80 decodes to 0 with length 2, below 0x80, so
        // it is rejected.
        const bool overlong =
            (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

} // namespace

std::optional<std::string> tunedWebViewArguments(const std::optional<std::string>& current) {
    if (!current || current->empty() || !isValidUtf8(*current)) {
        return std::string(kWebViewArguments);
    }
    if (current->find(kHeapLimitMarker) != std::string::npos) {
        return std::nullopt;
    }
    // Existing arguments are kept in front, separated by a space.
    return *current + " " + std::string(kWebViewArguments);
}

void applyWebViewTuning() {
    const std::string name(kWebViewArgumentsVariable);
    const char* raw = std::getenv(name.c_str());
    const auto tuned = tunedWebViewArguments(raw ? std::optional<std::string>(raw) : std::nullopt);
    if (!tuned) {
        return;
    }
#ifdef _WIN32
    _putenv_s(name.c_str(), tuned->c_str());
#else
    // The 1 allows overwriting; without it an existing value would stay.
    setenv(name.c_str(), tuned->c_str(), 1);
#endif
}

} // namespace tiko::platform
