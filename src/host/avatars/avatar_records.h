#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace tiko::avatars {

// One image as a page sends it: the file's base name, its extension and its bytes in Base64.
struct AvatarImage {
    std::string slot;
    std::string extension;
    std::string data;
};

// A user avatar as listed: keys `id`, `directory`, `manifest`, `modified`, in that order.
struct UserAvatarEntry {
    std::string id;
    std::string directory;
    std::string manifest;
    std::int64_t modified = 0;

    nlohmann::ordered_json toJson() const;
};

// A pose pack as listed: keys `avatarKey`, `packId`, `directory`, `manifest`, `modified`.
struct PosePackEntry {
    std::string avatarKey;
    std::string packId;
    std::string directory;
    std::string manifest;
    std::int64_t modified = 0;

    nlohmann::ordered_json toJson() const;
};

} // namespace tiko::avatars
