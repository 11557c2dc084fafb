#pragma once

#include <string>
#include <string_view>

namespace tiko::ui::settings_avatars {

// The file an avatar's reference image is offered under: the name lower-cased, each run of
// white space turned into "-", then "-reference.png". The name comes from a manifest anyone
// can write, so what could reach outside the chosen folder or name a device (path separators,
// ":", control characters and the like, Windows' reserved device names) is taken out.
std::string referenceFileName(std::string_view avatarName);

} // namespace tiko::ui::settings_avatars
