#pragma once

#include <filesystem>

namespace tiko::ui {

// Where the running program's modules are: the one place the page decides it.
std::filesystem::path runningProgramModuleFolder();

} // namespace tiko::ui
