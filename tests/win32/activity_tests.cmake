# Tests of the Windows activity probe, the installed-programs catalogue and DPAPI key
# protection, with small programs that carry version information.
enable_language(RC)
set(fake_apps
    "fake_foo|Foo App|Foo App"
    "fake_firefox|Firefox|Mozilla Firefox"
    "fake_notepadpp|Notepad++|Notepad++"
    "fake_other|Something Else|Something Else")
set(fake_app_targets)
foreach(entry ${fake_apps})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 description)
    list(GET parts 2 product)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    file(WRITE ${rc} "#include <winver.h>
1 VERSIONINFO
FILEVERSION 1,0,0,0
PRODUCTVERSION 1,0,0,0
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040904b0\"
    BEGIN
      VALUE \"FileDescription\", \"${description}\"
      VALUE \"ProductName\", \"${product}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x409, 1200
  END
END
")
    add_executable(${target} WIN32 fake_app/fake_app.cpp ${rc})
    target_link_options(${target} PRIVATE -municode)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    tiko_warnings(${target})
    list(APPEND fake_app_targets ${target})
endforeach()

tiko_add_gtest(NAME win32_activity_tests
    SOURCES win_activity_test.cpp registry_scratch.h
    LIBS tiko_windows_activity
    LABELS win32
    FILTER -ForegroundProbe.*)
add_dependencies(win32_activity_tests ${fake_app_targets})

# The foreground-window tests need windows, and Wine creates windows only with a display: they
# run here only, and fail when Wine cannot open the private X server.
add_test(NAME win32_foreground_probe_under_xvfb
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with_xvfb.sh wine $<TARGET_FILE:win32_activity_tests>
            --gtest_filter=ForegroundProbe.*)
set_tests_properties(win32_foreground_probe_under_xvfb PROPERTIES LABELS win32 TIMEOUT 120
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
