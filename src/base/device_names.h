#pragma once

#include <string_view>

namespace tiko {

// Names Windows keeps for devices: "CON", "PRN", "AUX", "NUL", "COM1"-"COM9", "LPT1"-"LPT9", in
// any case, with or without an extension ("nul.txt" opens the device too). A folder or file of
// such a name cannot be made there, so names are checked against this on every platform.
bool isReservedDeviceName(std::string_view name);

} // namespace tiko
