/*
 * Turns the path Qt reports for the running executable into a file-system path and derives the
 * module folder from it, passing an empty path on as an empty folder.
 */
#include "program_module_folder.h"

#include "shared_module.h"

#include <QCoreApplication>
#include <QFile>

namespace tiko {

std::filesystem::path runningProgramPath() {
    const QString program = QCoreApplication::applicationFilePath();
#ifdef _WIN32
    return std::filesystem::path(program.toStdU16String());
#else
    return std::filesystem::path(QFile::encodeName(program).toStdString());
#endif
}

std::filesystem::path runningProgramModuleFolder() {
    const std::filesystem::path program = runningProgramPath();
    return program.is_absolute() ? moduleFolderFor(program) : std::filesystem::path();
}

} // namespace tiko
