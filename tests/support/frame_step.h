#pragma once

namespace tiko::test {

// One frame of the companion's loop at 60 frames per second, in seconds.
inline constexpr double kFrame = 1.0 / 60;

} // namespace tiko::test
