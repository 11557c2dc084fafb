#include "program_module_folder.h"

#include "base/shared_module.h"

#include <QCoreApplication>

namespace tiko::ui {

std::filesystem::path runningProgramModuleFolder() {
    // UTF-16 keeps a Windows path with letters outside the ANSI code page intact.
    return moduleFolderFor(
        std::filesystem::path(QCoreApplication::applicationFilePath().toStdU16String()));
}

} // namespace tiko::ui
