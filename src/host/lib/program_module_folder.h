#pragma once

#include <filesystem>

namespace tiko::host {

// The module folder of the running executable, whichever of the programs it is (the companion,
// its version-check copy or tiko-mer-invoke): the one place the host decides it. Empty when the
// program's path is not known (no application object yet), so that no module is then taken
// from a folder relative to wherever the program was started.
std::filesystem::path runningProgramModuleFolder();

} // namespace tiko::host
