#pragma once

#include "base/result.h"

#include <array>
#include <cstdint>
#include <string>

namespace tiko::ui::settings_avatars {

// One mood of a still avatar, in the order the importer offers them.
struct StillSlot {
    const char* slot;
    const char* label;
    const char* hint;
};
const std::array<StillSlot, 7>& stillSlots();

// A picture chosen for a slot: the file's own bytes in Base64, not re-encoded.
struct StillPicture {
    std::string slot;
    std::string extension; // "png", "gif", "webp" or "jpg"
    std::string data;
    std::string fileName;
};

inline constexpr std::uint64_t kStillFileLimit = 8ull * 1024 * 1024;

// Checks a chosen file by its name and size, before it is read: the extension it is stored
// under, or the message to show.
Result<std::string> stillFileExtension(const std::string& fileName, std::uint64_t size);

} // namespace tiko::ui::settings_avatars
