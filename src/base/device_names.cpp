#include "device_names.h"

#include <array>
#include <string>

namespace tiko {

bool isReservedDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    // Windows ignores trailing spaces of the stem as well: "NUL .txt" is the device.
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    for (char& c : stem) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    for (const auto device : kDevices) {
        if (stem == device) {
            return true;
        }
    }
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace tiko
