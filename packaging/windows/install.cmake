# The program in one folder with everything it loads, and an NSIS installer of it with a
# Start-menu shortcut. Launch at login is the program's own business (the Run key of the user),
# so the installer writes nothing there; the uninstaller takes it away with the program.
install(TARGETS tiko-mer RUNTIME DESTINATION bin)
set(modules)
foreach(module tiko-mer-sound tiko-mer-net)
    if(TARGET ${module})
        list(APPEND modules ${module})
    endif()
endforeach()
# The libraries from vcpkg the program and its modules link (SQLite, zstd); the modules
# themselves install from cmake/TikoModules.cmake.
install(FILES $<TARGET_RUNTIME_DLLS:tiko-mer> DESTINATION bin)
set(binaries $<TARGET_FILE_NAME:tiko-mer>)
foreach(module IN LISTS modules)
    install(FILES $<TARGET_RUNTIME_DLLS:${module}> DESTINATION bin)
    list(APPEND binaries $<TARGET_FILE_NAME:${module}>)
endforeach()
set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION bin)
include(InstallRequiredSystemLibraries)

# Qt's libraries and plugins, gathered beside the program by windeployqt, which follows the
# modules too: Qt Multimedia is linked by the sound module, Qt Network by the network module.
find_program(TIKO_WINDEPLOYQT windeployqt
             HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${Qt6_DIR}/../../../bin")
install(CODE "
    set(bin \"\${CMAKE_INSTALL_PREFIX}/bin\")
    if(NOT EXISTS \"${TIKO_WINDEPLOYQT}\")
        message(FATAL_ERROR \"windeployqt was not found beside Qt: set TIKO_WINDEPLOYQT\")
    endif()
    set(binaries ${binaries})
    list(TRANSFORM binaries PREPEND \"\${bin}/\")
    execute_process(COMMAND \"${TIKO_WINDEPLOYQT}\" --release --no-translations
                            --no-system-d3d-compiler --no-opengl-sw --dir \"\${bin}\" \${binaries}
                    COMMAND_ERROR_IS_FATAL ANY)")

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tiko Mer")
set(CPACK_NSIS_PACKAGE_NAME "Tiko Mer")
set(CPACK_NSIS_DISPLAY_NAME "Tiko Mer")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\tiko-mer.exe")
set(CPACK_NSIS_URL_INFO_ABOUT ${TIKO_PROJECT_PAGE})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start-menu shortcut: bin\tiko-mer.exe, named "Tiko Mer".
set(CPACK_PACKAGE_EXECUTABLES tiko-mer "Tiko Mer")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN tiko-mer.exe)
# Uninstalling takes "Start with computer" of the user who uninstalls with it: its Run value
# would start a program that is no longer there. (Single quotes are NSIS strings; each "\\\\"
# here is one backslash in the script.)
set(tiko_run_key "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegValue HKCU '${tiko_run_key}\\\\Run' 'Tiko Mer'
    DeleteRegValue HKCU '${tiko_run_key}\\\\Explorer\\\\StartupApproved\\\\Run' 'Tiko Mer'")
