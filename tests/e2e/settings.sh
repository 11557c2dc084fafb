#!/usr/bin/env bash
# The settings window, used with the keyboard as a user would: "Size" grows the companion on
# screen, "Show companion" hides and shows it, and the companion's frames stay on time while
# the window is open.
. "$(dirname "$0")/lib.sh"

start_x with-tray
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
overlay=$(overlay_window)
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
read -r _ _ width_before _ <<<"$(window_geometry "$overlay")"

open_settings

# The section list has the keyboard: Character, then past the project link to "Size", five
# steps right: 100 % to 150 %.
xdotool key --delay 80 Down Tab Tab Right Right Right Right Right
grows() {
    local width
    read -r _ _ width _ <<<"$(window_geometry "$overlay")"
    ((width >= width_before * 14 / 10))
}
wait_until 5 grows || fail "the overlay did not grow with Size ($(window_geometry "$overlay"))"

# Back to the list, up to General, and to "Show companion" (the fourth switch).
xdotool key --delay 80 shift+Tab shift+Tab Up Tab Tab Tab Tab Tab space
wait_until 5 sh -c "xwininfo -id $overlay | grep -q IsUnMapped" ||
    fail "\"Show companion\" off did not hide the companion"
xdotool key space
wait_until 5 sh -c "xwininfo -id $overlay | grep -q IsViewable" ||
    fail "\"Show companion\" on did not show the companion again"

if grep -q "Animation loop stalled" "$APP_LOG" 2>/dev/null; then
    fail "the companion's frames stalled while the settings window was open"
fi

quit_app
e2e_done
