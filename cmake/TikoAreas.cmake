# Adds every listed subfolder that has a CMakeLists.txt, so each area can grow on its own.
function(tiko_add_areas)
    foreach(area ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/CMakeLists.txt)
            add_subdirectory(${area})
        endif()
    endforeach()
endfunction()
