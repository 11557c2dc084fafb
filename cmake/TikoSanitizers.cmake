# Sanitizer and fuzzing builds, chosen at configure time:
#   -DTIKO_SANITIZE=address,undefined   AddressSanitizer + UndefinedBehaviorSanitizer
#   -DTIKO_SANITIZE=thread              ThreadSanitizer
#   -DTIKO_FUZZ=ON                      libFuzzer targets in fuzz/ (clang only); every library is
#                                       built with coverage so the fuzzer can steer through it
# The flags apply to every target of the build, so libraries and tests agree on them.
set(TIKO_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")
option(TIKO_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)

set(TIKO_CHECK_OPTIMIZATION "-O0" CACHE STRING
    "Optimisation of sanitizer and fuzzing builds: -O0 builds fastest, -O1 runs faster")

if(TIKO_SANITIZE OR TIKO_FUZZ)
    # These builds exist to run checks, not to ship: line tables for the sanitizers' stack traces
    # instead of full debug information, and the optimisation chosen above.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "${TIKO_CHECK_OPTIMIZATION} -gline-tables-only -DNDEBUG")
    else()
        set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "${TIKO_CHECK_OPTIMIZATION} -g1 -DNDEBUG")
    endif()
endif()

if(TIKO_SANITIZE)
    add_compile_options(-fsanitize=${TIKO_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TIKO_SANITIZE})
    if(TIKO_SANITIZE MATCHES "undefined")
        # A finding ends the run, so a test cannot pass over undefined behaviour.
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

if(TIKO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TIKO_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
