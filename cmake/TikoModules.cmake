# Where an installed program looks for its modules: "../lib/tiko-mer" from its own folder
# (moduleFolderFor in src/base/shared_module.cpp), whatever CMAKE_INSTALL_LIBDIR says: that may
# be a multiarch folder the program knows nothing of.
set(TIKO_MODULE_INSTALL_DIR lib/tiko-mer)

# tiko_add_module(NAME name SOURCES ... LIBS ...)
# A part of the program loaded only when first needed (base/shared_module.h): built beside the
# program's module folder (build/lib/tiko-mer; the program's own folder on Windows), installed
# there too, and always built with the program so that the two never differ.
function(tiko_add_module)
    cmake_parse_arguments(M "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_library(${M_NAME} MODULE ${M_SOURCES})
    target_link_libraries(${M_NAME} PRIVATE tiko_base ${M_LIBS})
    tiko_warnings(${M_NAME})
    set_target_properties(${M_NAME} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LIBRARY_OUTPUT_DIRECTORY ${TIKO_MODULE_OUTPUT_DIR}
        RUNTIME_OUTPUT_DIRECTORY ${TIKO_MODULE_OUTPUT_DIR})
    if(WIN32)
        install(TARGETS ${M_NAME} LIBRARY DESTINATION bin RUNTIME DESTINATION bin)
    else()
        # Loaded by the program, never run: not executable.
        install(TARGETS ${M_NAME} LIBRARY DESTINATION ${TIKO_MODULE_INSTALL_DIR}
                PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    set_property(GLOBAL APPEND PROPERTY TIKO_MODULES ${M_NAME})
endfunction()

# Makes TARGET depend on every module, so that building the program builds its modules.
function(tiko_depend_on_modules target)
    get_property(modules GLOBAL PROPERTY TIKO_MODULES)
    if(modules)
        add_dependencies(${target} ${modules})
    endif()
endfunction()
