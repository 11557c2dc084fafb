# The whole Windows build, compiled here for its errors only (tests/win32/syntax-check).
# Debian has no Qt, SQLite, zstd or GoogleTest built for mingw-w64, but their headers are the
# same on every platform: in this mode each find_package() of them gives header-only stand-ins
# over Debian's headers, with the definitions and the win32-g++ mkspec folder that Qt's own
# mingw packages give their users, and every compile runs with -fsyntax-only. The build's own
# targets and file lists stay as they are; nothing is linked, and nothing is meant to be.
# Used with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTIKO_WINDOWS_SYNTAX_CHECK=ON.
if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "TIKO_WINDOWS_SYNTAX_CHECK cross-compiles with mingw-w64: "
                        "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64.cmake")
endif()
if(TIKO_WIN32_LAYER_ONLY)
    message(FATAL_ERROR "TIKO_WINDOWS_SYNTAX_CHECK checks the whole build: "
                        "leave TIKO_WIN32_LAYER_ONLY off")
endif()

set(TIKO_STAND_IN_QT_INCLUDE_DIR /usr/include/x86_64-linux-gnu/qt6 CACHE PATH
    "Qt's headers for the Windows syntax check (qt6-base-dev, qt6-multimedia-dev)")
set(TIKO_STAND_IN_QT_MKSPEC_DIR /usr/lib/x86_64-linux-gnu/qt6/mkspecs/win32-g++ CACHE PATH
    "Qt's win32-g++ mkspec folder for the Windows syntax check (qmake6)")
set(TIKO_STAND_IN_MOC /usr/lib/qt6/libexec/moc CACHE FILEPATH
    "The host's moc, for the Windows syntax check (qt6-base-dev-tools)")
set(TIKO_STAND_IN_HEADERS_DIR /usr/include CACHE PATH
    "Where the JSON, SQLite, zstd and GoogleTest headers are, for the Windows syntax check")
foreach(needed ${TIKO_STAND_IN_QT_INCLUDE_DIR}/QtCore/qconfig.h
               ${TIKO_STAND_IN_QT_MKSPEC_DIR}/qplatformdefs.h ${TIKO_STAND_IN_MOC})
    if(NOT EXISTS ${needed})
        message(FATAL_ERROR "The Windows syntax check needs ${needed}")
    endif()
endforeach()

# One file on its own is one check: a unity batch would let one file's includes cover for
# another's, and a precompiled header would have to be built first.
set(CMAKE_UNITY_BUILD OFF)
set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
# moc runs on its own, without waiting for the libraries a target links, which never get built.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
add_compile_options(-fsyntax-only)

# Each third-party header folder is reached through a folder that holds only it, so that the
# host's /usr/include (glibc's headers) never comes before mingw-w64's.
set(tiko_stand_ins ${CMAKE_BINARY_DIR}/stand-in-headers)
function(tiko_stand_in_headers package)
    file(MAKE_DIRECTORY ${tiko_stand_ins}/${package})
    foreach(name ${ARGN})
        if(NOT EXISTS ${TIKO_STAND_IN_HEADERS_DIR}/${name})
            message(FATAL_ERROR "The Windows syntax check needs ${TIKO_STAND_IN_HEADERS_DIR}/${name}")
        endif()
        if(NOT EXISTS ${tiko_stand_ins}/${package}/${name})
            file(CREATE_LINK ${TIKO_STAND_IN_HEADERS_DIR}/${name} ${tiko_stand_ins}/${package}/${name}
                 SYMBOLIC)
        endif()
    endforeach()
endfunction()
tiko_stand_in_headers(nlohmann_json nlohmann)
tiko_stand_in_headers(SQLite3 sqlite3.h sqlite3ext.h)
tiko_stand_in_headers(zstd zstd.h zstd_errors.h zdict.h)

file(STRINGS ${TIKO_STAND_IN_QT_INCLUDE_DIR}/QtCore/qconfig.h tiko_qt_version
     REGEX "^#define QT_VERSION_STR \"[0-9.]+\"")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" TIKO_STAND_IN_QT_VERSION "${tiko_qt_version}")

# A config file in the redirects folder is taken before any Find module or installed package.
foreach(package Qt6 nlohmann_json SQLite3 zstd)
    string(TOLOWER ${package} lower)
    file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake
         "include(\"${CMAKE_SOURCE_DIR}/cmake/windows-stand-ins/${package}.cmake\")\n")
    if(package STREQUAL "Qt6")
        set(version_check "set(PACKAGE_VERSION ${TIKO_STAND_IN_QT_VERSION})
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
    set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()\n")
    else()
        # Whatever version the headers are of: they stand in for it.
        set(version_check "set(PACKAGE_VERSION \${PACKAGE_FIND_VERSION})
set(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
    endif()
    file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config-version.cmake
         "${version_check}")
endforeach()
