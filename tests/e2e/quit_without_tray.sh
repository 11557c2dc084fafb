#!/usr/bin/env bash
# On a desktop without a tray the settings window is the way out: a right click on the
# character opens it (so does a second start of the program), and Advanced's "Quit Tiko Mer"
# ends the program with status 0, logging the user's request as the tray's "Quit" does.
. "$(dirname "$0")/lib.sh"

start_x
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
overlay=$(overlay_window)
wait_until 10 test -s "$APP_DB" || fail "no database"

# The character may be walking: each try aims at where its window is at that moment.
right_click_character() {
    local x y width height
    read -r x y width height < <(window_geometry "$overlay")
    xdotool mousemove $((x + width / 2)) $((y + height * 2 / 3))
    # The overlay lets clicks through until its cursor poll has seen the pointer over the
    # character; then the click goes where the character is by now.
    sleep 0.3
    read -r x y width height < <(window_geometry "$overlay")
    xdotool mousemove $((x + width / 2)) $((y + height * 2 / 3)) click 3
    wait_until 3 windows_titled "Tiko Mer Settings"
}
wait_until 12 right_click_character || fail "a right click on the character did not open the settings window"
SETTINGS=$(windows_titled "Tiko Mer Settings" | head -1)
close_settings

# Without a tray, open_settings starts the program again; the second copy hands over and ends.
open_settings
kill -0 "$APP_PID" || fail "the second start ended the running copy"

# Information lines reach the log only in debug mode: it goes on first (Advanced is the last
# section; its first control is "Debug mode"), so that the quit's own line can be seen.
xdotool key --delay 80 End Tab Tab space
debug_on() { db_query "SELECT value FROM settings WHERE key = 'settings'" | grep -q '"debugMode":true'; }
wait_until 5 debug_on || fail "Debug mode was not switched on"
# The companion turns verbose when it hears of the change: nothing on screen to poll for.
sleep 1

# Past the frame rate slider and "Reset…" to "Quit Tiko Mer".
xdotool key --delay 80 Tab Tab Tab space
wait_for_exit "$APP_PID" 10 "after Quit Tiko Mer"
grep -qE '\]\[INFO\] \[APP\] Quitting at the user'"'"'s request$' "$APP_LOG" ||
    fail "the log lacks the quit line"
e2e_done "$NO_TRAY_ERROR"
