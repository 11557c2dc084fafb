# SQLite for the Windows syntax check: its headers, nothing to link.
set(SQLite3_INCLUDE_DIRS ${CMAKE_BINARY_DIR}/stand-in-headers/SQLite3)
set(SQLite3_LIBRARIES)
if(NOT TARGET SQLite::SQLite3)
    add_library(SQLite::SQLite3 INTERFACE IMPORTED)
    set_target_properties(SQLite::SQLite3 PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${SQLite3_INCLUDE_DIRS})
endif()
