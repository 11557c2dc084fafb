#pragma once

#include <optional>
#include <string>

namespace tiko::platform::x11 {

// Why the program cannot show itself on this session's X display (one plain sentence), or
// nothing when a connection opens. Asked before Qt starts: Qt's own answer is an abort.
std::optional<std::string> displayProblem();

} // namespace tiko::platform::x11
