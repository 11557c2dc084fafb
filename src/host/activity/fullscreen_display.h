#pragma once

#include <optional>
#include <vector>

namespace tiko::activity {

// A rectangle of the desktop in physical pixels, the space the cursor position is reported in.
struct DisplayRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DisplayRect&) const = default;
};

// What the window system tells about the foreground window's place on the desktop.
struct WindowPlacement {
    DisplayRect frame; // the outer rectangle, window-manager decorations included
    // The window asked for full screen and the window manager granted it.
    bool fullscreenState = false;
    // The window manager stretched a normal window over the work area; on a desktop without
    // panels that area is the whole display, and such a window is still an ordinary one.
    bool maximized = false;
};

// The display the window fills from edge to edge: the one its frame equals (a borderless game
// sizes itself so), or, for a window in the full-screen state, the one it overlaps most.
// Nothing when it fills none.
std::optional<DisplayRect> displayFilledBy(const WindowPlacement& window,
                                           const std::vector<DisplayRect>& displays);

} // namespace tiko::activity
