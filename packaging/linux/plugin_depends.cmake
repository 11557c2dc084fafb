# Read by CPack as it packs (CPACK_PROJECT_CONFIG_FILE): the package depends on the packages that
# hold the Qt plugins the program loads at run time (install.cmake), besides what dpkg-shlibdeps
# finds the ELF files need.
cmake_policy(VERSION 3.25)
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
if(CPACK_TIKO_MISSING_PLUGINS)
    message(FATAL_ERROR "The program loads Qt plugins this machine lacks, so their packages are "
                        "not known: ${CPACK_TIKO_MISSING_PLUGINS}")
endif()

# owners(FILES... OUT var): the packages that hold the files, by dpkg's own list; files no package
# holds are left out.
function(owners)
    cmake_parse_arguments(O "" "OUT" "FILES" ${ARGN})
    execute_process(COMMAND dpkg-query --search ${O_FILES} OUTPUT_VARIABLE lines ERROR_QUIET)
    string(REPLACE "\n" ";" lines "${lines}")
    set(found)
    foreach(line IN LISTS lines)
        # "libqt6gui6:amd64: /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so"
        if(line MATCHES "^([^:, ]+)[^ ]*: /")
            list(APPEND found ${CMAKE_MATCH_1})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES found)
    set(${O_OUT} ${found} PARENT_SCOPE)
endfunction()

set(plugin_packages)
foreach(file IN LISTS CPACK_TIKO_PLUGIN_FILES)
    owners(FILES ${file} OUT owner)
    if(NOT owner)
        message(FATAL_ERROR "No installed package holds ${file}")
    endif()
    list(APPEND plugin_packages ${owner})
endforeach()

# A plugin in a package the ELF files link already (libqt6gui6 holds the xcb plugin) needs no
# entry of its own: dpkg-shlibdeps names that package, with its version.
file(GLOB elf_files ${CPACK_TIKO_ELF_FILES})
execute_process(COMMAND ldd ${elf_files} OUTPUT_VARIABLE linked COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "=> /[^ ]+" libraries "${linked}")
list(TRANSFORM libraries REPLACE "^=> " "")
set(real_libraries)
foreach(library IN LISTS libraries)
    # dpkg knows a library by the path its package put it at: /lib is /usr/lib here.
    file(REAL_PATH ${library} real)
    list(APPEND real_libraries ${real})
endforeach()
owners(FILES ${libraries} ${real_libraries} OUT linked_packages)

list(REMOVE_DUPLICATES plugin_packages)
set(packages)
foreach(package IN LISTS plugin_packages)
    if(NOT package IN_LIST linked_packages)
        list(APPEND packages ${package})
    endif()
endforeach()
list(SORT packages)
list(JOIN packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
message(STATUS "Qt plugins the program loads: ${plugin_packages}; "
               "not linked already: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
