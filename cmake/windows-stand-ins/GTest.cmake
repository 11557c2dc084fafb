# GoogleTest and GoogleMock for the Windows syntax check: their headers, nothing to link.
foreach(lib gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} INTERFACE IMPORTED)
        set_target_properties(GTest::${lib} PROPERTIES
            INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/stand-in-headers/GTest)
    endif()
endforeach()
