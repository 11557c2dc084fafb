# Qt 6 as its mingw packages give it to their users, over Debian's headers: the win32-g++
# mkspec folder, the Windows definitions and one target per module, with nothing to link.
# See cmake/TikoWindowsSyntaxCheck.cmake.
set(Qt6_VERSION ${TIKO_STAND_IN_QT_VERSION})
string(REPLACE "." ";" tiko_qt_parts ${TIKO_STAND_IN_QT_VERSION})
list(GET tiko_qt_parts 0 Qt6Core_VERSION_MAJOR)
list(GET tiko_qt_parts 1 Qt6Core_VERSION_MINOR)
list(GET tiko_qt_parts 2 Qt6Core_VERSION_PATCH)
set(Qt6Core_VERSION ${TIKO_STAND_IN_QT_VERSION})

if(NOT TARGET Qt6::Platform)
    add_library(Qt6::Platform INTERFACE IMPORTED)
    set_target_properties(Qt6::Platform PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES
            "${TIKO_STAND_IN_QT_MKSPEC_DIR};${TIKO_STAND_IN_QT_INCLUDE_DIR}"
        INTERFACE_COMPILE_DEFINITIONS
            "WIN32;_ENABLE_EXTENDED_ALIGNED_STORAGE;WIN64;_WIN64;MINGW_HAS_SECURE_API=1;$<$<NOT:$<BOOL:$<TARGET_PROPERTY:QT_NO_UNICODE_DEFINES>>>:UNICODE;_UNICODE>"
        INTERFACE_COMPILE_FEATURES cxx_std_17)
endif()
# AUTOMOC finds moc through this target; moc's output is the same on every host.
if(NOT TARGET Qt6::moc)
    add_executable(Qt6::moc IMPORTED)
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${TIKO_STAND_IN_MOC})
endif()

# Defines Qt6::<module> and the modules it uses; unknown modules are reported as not found.
function(tiko_stand_in_qt_module module)
    set(Qt6${module}_FOUND TRUE PARENT_SCOPE)
    if(TARGET Qt6::${module})
        return()
    endif()
    string(TOUPPER ${module} upper)
    set(definitions QT_${upper}_LIB)
    if(module STREQUAL "Core")
        list(APPEND definitions "$<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>")
        set(uses)
    elseif(module STREQUAL "Gui" OR module STREQUAL "Network")
        set(uses Core)
    elseif(module STREQUAL "Widgets")
        set(uses Core Gui)
    elseif(module STREQUAL "Multimedia")
        set(uses Core Gui Network)
    elseif(module STREQUAL "Test")
        set(definitions QT_TESTLIB_LIB
            "QT_TESTCASE_BUILDDIR=\"$<TARGET_PROPERTY:BINARY_DIR>\""
            "QT_TESTCASE_SOURCEDIR=\"$<TARGET_PROPERTY:SOURCE_DIR>\"")
        set(uses Core)
    else()
        set(Qt6${module}_FOUND FALSE PARENT_SCOPE)
        return()
    endif()
    set(links)
    foreach(used ${uses})
        tiko_stand_in_qt_module(${used})
        list(APPEND links Qt6::${used})
    endforeach()
    if(module STREQUAL "Core")
        set(links Qt6::Platform)
    endif()
    add_library(Qt6::${module} INTERFACE IMPORTED)
    set_target_properties(Qt6::${module} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES
            "${TIKO_STAND_IN_QT_INCLUDE_DIR}/Qt${module};${TIKO_STAND_IN_QT_INCLUDE_DIR}"
        INTERFACE_COMPILE_DEFINITIONS "${definitions}"
        INTERFACE_LINK_LIBRARIES "${links}"
        INTERFACE_QT_MAJOR_VERSION 6
        COMPATIBLE_INTERFACE_STRING QT_MAJOR_VERSION)
endfunction()

set(Qt6_FOUND TRUE)
foreach(component Core ${Qt6_FIND_COMPONENTS})
    tiko_stand_in_qt_module(${component})
    if(NOT Qt6${component}_FOUND AND Qt6_FIND_REQUIRED_${component})
        set(Qt6_FOUND FALSE)
        set(Qt6_NOT_FOUND_MESSAGE "The Windows syntax check has no stand-in for Qt6::${component}")
    endif()
endforeach()

# The resources compiled in are data, the same on every platform: nothing to check.
function(qt_add_resources target_or_outfiles)
    if(NOT TARGET ${target_or_outfiles})
        set(${target_or_outfiles} "" PARENT_SCOPE)
    endif()
endfunction()
