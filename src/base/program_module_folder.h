#pragma once

#include <filesystem>

namespace tiko {

// The running executable's path as the file system spells it (UTF-16 on Windows, so that letters
// outside the ANSI code page survive; the file system's bytes elsewhere, whatever the locale).
// Empty when it is not known (no application object yet).
std::filesystem::path runningProgramPath();

// The module folder of the running executable, whichever of the programs it is (the companion,
// its version-check copy or tiko-mer-invoke): the one place the host decides it. Empty when the
// program's path is not known (no application object yet), so that no module is then taken
// from a folder relative to wherever the program was started.
std::filesystem::path runningProgramModuleFolder();

} // namespace tiko
