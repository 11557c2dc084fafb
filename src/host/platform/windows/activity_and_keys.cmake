# Activity awareness and AI key protection on Windows: the foreground probe, the catalogue of
# installed programs and DPAPI protection of stored keys. Win32 and the standard library only.
set(tiko_win_src ${CMAKE_SOURCE_DIR}/src/host)

if(TARGET tiko_activity)
    # Full build: the plain activity logic and base64 come from their own libraries.
    add_library(tiko_activity_plain INTERFACE)
    target_link_libraries(tiko_activity_plain INTERFACE tiko_activity tiko_ai_core)
    set(tiko_win_base64)
else()
    # Layer-only cross build: compile the plain activity logic here. nlohmann-json is reached
    # through a folder that holds only it, never through the host's /usr/include.
    set(nlohmann_only ${CMAKE_BINARY_DIR}/nlohmann-only)
    file(MAKE_DIRECTORY ${nlohmann_only})
    if(NOT EXISTS ${nlohmann_only}/nlohmann)
        file(CREATE_LINK /usr/include/nlohmann ${nlohmann_only}/nlohmann SYMBOLIC)
    endif()
    add_library(tiko_activity_plain STATIC
        ${CMAKE_SOURCE_DIR}/src/base/unicode/unicode_text.cpp
        ${CMAKE_SOURCE_DIR}/src/base/unicode/text_fold.cpp
        ${tiko_win_src}/activity/foreground_window.cpp
        ${tiko_win_src}/activity/fullscreen_display.cpp
        ${tiko_win_src}/activity/get_active_window.cpp
        ${tiko_win_src}/activity/get_fullscreen_display.cpp
        ${tiko_win_src}/activity/privacy/privacy_filter.cpp
        ${tiko_win_src}/activity/privacy/linux_sensitive_windows.cpp
        ${tiko_win_src}/activity/privacy/title_sanitizer.cpp
        ${tiko_win_src}/activity/privacy/secret_redaction.cpp
        ${tiko_win_src}/activity/privacy/number_redaction.cpp
        ${tiko_win_src}/activity/privacy/personal_text.cpp
        ${tiko_win_src}/activity/privacy/private_window_markers.cpp
        ${tiko_win_src}/activity/apps/installed_app.cpp
    )
    target_include_directories(tiko_activity_plain PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_include_directories(tiko_activity_plain SYSTEM PUBLIC ${nlohmann_only})
    tiko_warnings(tiko_activity_plain)
    set(tiko_win_base64 ${tiko_win_src}/ai/keys/base64.cpp)
endif()

add_library(tiko_windows_activity STATIC
    win_foreground_probe.cpp
    win_installed_apps.cpp
    dpapi_secret_protector.cpp
    ${tiko_win_base64}
)
target_link_libraries(tiko_windows_activity PUBLIC tiko_platform_windows tiko_activity_plain
                      user32 version crypt32)
tiko_warnings(tiko_windows_activity)
