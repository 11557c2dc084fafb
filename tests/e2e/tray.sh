#!/usr/bin/env bash
# The tray icon is the user's handle: it docks, opens its menu on a left click, hides and shows
# the companion, opens the settings window, and "Quit" ends the program with status 0.
. "$(dirname "$0")/lib.sh"

start_x with-tray
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
overlay=$(overlay_window)
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"

# "Show Tiko Mer" hides the companion, and a second choice shows it again.
choose_tray_item Down
wait_until 5 sh -c "xwininfo -id $overlay | grep -q IsUnMapped" || fail "the companion was not hidden"
choose_tray_item Down
wait_until 5 sh -c "xwininfo -id $overlay | grep -q IsViewable" || fail "the companion was not shown again"
has_state "$overlay" _NET_WM_STATE_ABOVE || fail "the overlay is no longer above after showing"

# "Settings…" opens the settings window, twice still one window.
choose_tray_item Down Down Down Down Down
wait_until 5 windows_titled "Tiko Mer Settings" || fail "Settings… did not open the settings window"
choose_tray_item Down Down Down Down Down
# Nothing to poll for: a second window, were one made, would need this moment to map.
sleep 0.5
[ "$(windows_titled "Tiko Mer Settings" | wc -l)" -eq 1 ] || fail "a second settings window opened"

# "Quit" ends the program with status 0.
quit_app
e2e_done
