#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tiko::platform::x11 {

// The integer setting `name` in the contents of an XSETTINGS manager's _XSETTINGS_SETTINGS
// property (the freedesktop.org XSETTINGS format, either byte order). Nothing when the setting
// is missing, is not an integer, or the data is malformed.
std::optional<std::int32_t> xsettingsInteger(std::string_view data, std::string_view name);

} // namespace tiko::platform::x11
