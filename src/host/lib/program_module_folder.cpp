#include "program_module_folder.h"

#include "base/shared_module.h"

#include <QCoreApplication>
#include <QFile>

namespace tiko::host {

std::filesystem::path runningProgramModuleFolder() {
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty()) {
        return {};
    }
#ifdef _WIN32
    // UTF-16 keeps a path with letters outside the ANSI code page intact.
    const std::filesystem::path path(program.toStdU16String());
#else
    // The bytes the file system has, whatever the locale.
    const std::filesystem::path path(QFile::encodeName(program).toStdString());
#endif
    return path.is_absolute() ? moduleFolderFor(path) : std::filesystem::path();
}

} // namespace tiko::host
