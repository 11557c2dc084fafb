#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tiko::platform {

inline constexpr std::string_view kWebViewArgumentsVariable =
    "WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS";
// A 64 MB script heap per page, no background network traffic, no hyperlink auditing pings.
inline constexpr std::string_view kWebViewArguments =
    R"(--js-flags="--max-old-space-size=64" --disable-background-networking --no-pings)";
inline constexpr std::string_view kHeapLimitMarker = "--max-old-space-size";

// The value the browser-arguments variable should take, given its current value (nothing when
// unset or not valid UTF-8). Returns nothing when the value must stay as it is: a heap limit the
// user or the environment chose wins.
std::optional<std::string> tunedWebViewArguments(const std::optional<std::string>& current);

// Applies the tuning to this process's environment.
//
// Both pages are drawn natively, so no web view exists to read this variable; it only keeps
// the environment that embedded browser components started by this process would inherit
// within the limits the program has always set for them.
void applyWebViewTuning();

} // namespace tiko::platform
