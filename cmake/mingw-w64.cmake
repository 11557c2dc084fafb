# Cross-compiles the Qt-free Win32 layer with mingw-w64 and runs its executables under Wine.
# Use with -DTIKO_WIN32_LAYER_ONLY=ON: Debian has no mingw builds of Qt or SQLite.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TIKO_MINGW_PREFIX x86_64-w64-mingw32)
# The -posix variants provide std::thread and std::mutex.
set(CMAKE_C_COMPILER ${TIKO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TIKO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TIKO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TIKO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static executables need no mingw runtime DLLs next to them under Wine or on Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
