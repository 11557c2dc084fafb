#pragma once

// Names of host commands that both the host and a page spell, so that neither side can drift.
namespace tiko::commands {

// Ends the program as the tray's "Quit" does; the settings window's way out when no tray is
// there to hold that item.
inline constexpr const char* kQuitApp = "quit_app";

} // namespace tiko::commands
