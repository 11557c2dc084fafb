#pragma once

#include "host/activity/fullscreen_display.h"

#include <optional>
#include <string>
#include <string_view>

namespace tiko::activity {

// A snapshot of the window the user is working in. Internal to the host: only what the privacy
// filter lets through ever leaves it.
struct ForegroundWindow {
    std::string imagePath; // full executable path, lower-cased
    // The identity exclusions and the installed-applications catalogue use: the image path,
    // or on Linux the id of the desktop entry the window belongs to.
    std::string appId;
    std::string displayName;    // human name, case unchanged
    std::string executableName; // last path component, case unchanged
    std::optional<std::string> title;
    // The names of an X11 window's WM_CLASS, its instance and its class; empty elsewhere.
    std::string classInstance;
    std::string className;
    // The window belongs to this very process (the companion's own windows).
    bool ownProcess = false;
};

// Builds the record from what a platform probe read: the executable's full path and the raw
// window title. Nothing when the path has no final file-name component.
std::optional<ForegroundWindow> makeForegroundWindow(std::string_view imagePath,
                                                     std::optional<std::string_view> rawTitle,
                                                     bool ownProcess = false);

// The last component of a path written with "\" or "/" separators; nothing for a path that
// ends in a root or in "..".
std::optional<std::string> lastPathComponent(std::string_view path);

// "Microsoft Edge" for msedge.exe and a few other well-known names, else the file stem.
std::string applicationDisplayName(std::string_view executableName);

// Reads the foreground window.
class ForegroundProbe {
public:
    virtual ~ForegroundProbe() = default;
    // Nothing when no window or no owning program can be identified.
    virtual std::optional<ForegroundWindow> read() = 0;
    // The display the foreground window fills (a game, a video, slides), whichever program owns
    // it, even one whose process cannot be read; nothing when it fills none or is one of the
    // companion's own windows.
    virtual std::optional<DisplayRect> fullscreenDisplay() = 0;
};

} // namespace tiko::activity
