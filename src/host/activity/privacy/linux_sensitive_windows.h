#pragma once

#include "host/activity/foreground_window.h"

#include <string_view>

namespace tiko::activity {

// Whether the window is one of a Linux desktop's credential prompts (pinentry, ssh-askpass,
// polkit agents, GNOME's and KDE's key prompts), screen lockers or password managers. They are
// known by the executable's name and by the WM_CLASS instance or class; those that run inside a
// terminal (pinentry-curses, pass, gopass) only by the terminal's lower-cased title.
bool isLinuxSensitiveWindow(const ForegroundWindow& window, std::string_view titleLower);

} // namespace tiko::activity
