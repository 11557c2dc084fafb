# tiko_add_gtest(NAME name SOURCES ... LIBS ... [LABELS ...] [ENV ...] [FILTER gtest-filter]
#                [LOCK resource])
# Builds one GoogleTest executable and registers its tests with ctest. FILTER leaves out tests
# that only run inside a prepared environment, registered on their own with add_test. LOCK keeps
# them from running at the same time as other tests holding the same resource.
function(tiko_add_gtest)
    cmake_parse_arguments(T "" "NAME;FILTER;LOCK" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    tiko_warnings(${T_NAME})
    tiko_test_code(${T_NAME})
    # Shared test helpers: #include "support/..."
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    include(GoogleTest)
    set(props)
    if(T_LABELS)
        list(APPEND props LABELS "${T_LABELS}")
    endif()
    if(T_ENV)
        list(APPEND props ENVIRONMENT "${T_ENV}")
    endif()
    if(T_LOCK)
        list(APPEND props RESOURCE_LOCK "${T_LOCK}")
    endif()
    set(filter)
    if(T_FILTER)
        set(filter TEST_FILTER "${T_FILTER}")
    endif()
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${filter}
                         PROPERTIES ${props})
endfunction()

# Test code is built for build speed: without optimisation (the code under test keeps the build's
# own level) and, where tests/CMakeLists.txt set them up, over the tests' shared precompiled
# headers.
function(tiko_test_code target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        # -fPIC everywhere: Qt asks it of code linking Qt, and a precompiled header is only used
        # by code built with the same code model.
        target_compile_options(${target} PRIVATE -O0 $<$<NOT:$<BOOL:${WIN32}>>:-fPIC>)
    endif()
    # Where widget tests leave pictures (tests/support/widget_pictures.h).
    target_compile_definitions(${target} PRIVATE
                               TIKO_PICTURES_DIR="${CMAKE_BINARY_DIR}/settings-screens")
    if(TARGET tiko_test_precompiled_headers AND NOT target STREQUAL "tiko_test_precompiled_headers")
        target_precompile_headers(${target} REUSE_FROM tiko_test_precompiled_headers)
    endif()
endfunction()

# The precompiled headers every test reuses: GoogleTest, the JSON library and the standard
# headers would otherwise cost each test file seconds of parsing.
function(tiko_add_test_precompiled_headers)
    add_library(tiko_test_precompiled_headers STATIC
                ${CMAKE_SOURCE_DIR}/tests/support/precompiled_headers.cpp)
    tiko_warnings(tiko_test_precompiled_headers)
    tiko_test_code(tiko_test_precompiled_headers)
    target_link_libraries(tiko_test_precompiled_headers PRIVATE GTest::gtest GTest::gmock
                          nlohmann_json::nlohmann_json)
    target_precompile_headers(tiko_test_precompiled_headers PRIVATE <gtest/gtest.h>
                              <gmock/gmock.h> <nlohmann/json.hpp> <functional> <memory>
                              <optional> <string> <vector>)
endfunction()
