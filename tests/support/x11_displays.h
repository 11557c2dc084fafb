#pragma once

#include <filesystem>
#include <string>

// Display numbers of the tests' X servers. xvfb-on-free-display hands out displays up to its
// `last` only; the build reads that number from the script into TIKO_XVFB_LAST_DISPLAY, so the
// display below, which tests use to mean "no X server", is never one a test server was given.
namespace tiko::test {

inline constexpr int kXvfbLastDisplay = TIKO_XVFB_LAST_DISPLAY;
inline constexpr int kDisplayWithoutServer = 4091;
static_assert(kDisplayWithoutServer > kXvfbLastDisplay,
              "the display without a server lies inside the range xvfb-on-free-display hands out");

inline std::string displayWithoutServer() {
    return ":" + std::to_string(kDisplayWithoutServer);
}

// Whether some server outside the tests (another user's, say) sits on that display after all.
inline bool displayWithoutServerIsTaken() {
    const std::string n = std::to_string(kDisplayWithoutServer);
    return std::filesystem::exists("/tmp/.X11-unix/X" + n) ||
           std::filesystem::exists("/tmp/.X" + n + "-lock");
}

} // namespace tiko::test
