#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui {

// The folder name for a new avatar called `displayName`: lower-cased, every run of characters
// other than a-z and 0-9 made one "-", "-" stripped from both ends, cut to 40 characters,
// "avatar" when nothing is left. When that name is taken it gets "-2", "-3", ... "-999", and
// after that "-" and nowMs in base 36.
//
// `taken` is every folder name the host has, loadable or not, so a new avatar never lands on
// one that is only hidden. Names are compared ignoring ASCII case, as Windows compares file
// names, and names Windows keeps for devices ("con", "nul", ...) count as taken.
std::string newAvatarDirectoryName(std::string_view displayName,
                                   const std::vector<std::string>& taken, std::int64_t nowMs);

} // namespace tiko::ui
