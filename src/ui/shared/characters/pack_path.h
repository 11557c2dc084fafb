#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tiko::ui {

// A pack path names a file inside a pack folder: after trimming it is 1 to 255 characters,
// does not start with "/", holds no backslash, ":" or NUL, and none of its "/"-separated
// segments is empty, "." or "..". Gives the trimmed path, or nothing when unusable.
std::optional<std::string> toPackPath(std::string_view raw);

// The last "/"-separated segment of a path.
std::string lastSegment(std::string_view path);

} // namespace tiko::ui
