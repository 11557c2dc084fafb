#pragma once

#include <cstddef>

namespace tiko::ui {

// The built-in pack lives inside the program file. Its pictures are read once, when a character
// is decoded into the frame cache, and then not again until the next decode; this hands the
// memory pages that hold them back to the system, which reads them from the program file again
// should they ever be needed. Returns the bytes released (0 where the system offers no way).
std::size_t releaseBuiltInPackPages();

} // namespace tiko::ui
