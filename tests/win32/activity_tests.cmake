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

# The foreground-window tests need windows, and Wine creates windows only with a display:
# tests/win32/run gives the whole Wine session a private X server, and without one they fail.
tiko_add_gtest(NAME win32_activity_tests
    SOURCES win_activity_test.cpp registry_scratch.h
    LIBS tiko_windows_activity
    LABELS win32
    # One foreground window at a time: each test raises its own and reads which is in front.
    LOCK wine_desktop)
add_dependencies(win32_activity_tests ${fake_app_targets})
