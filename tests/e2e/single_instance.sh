#!/usr/bin/env bash
# A second start hands over to the running copy and ends at once; the running copy opens the
# settings window. A third start focuses that same window, and the overlay is left alone.
. "$(dirname "$0")/lib.sh"

start_x
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
overlay=$(overlay_window)
before=$(xwininfo -id "$overlay" | grep -E 'Map State')

second_start() {
    local started=$(date +%s%N) status
    timeout 10 "$TIKO_BIN" >>"$E2E_DIR/second.out" 2>&1
    status=$?
    local ms=$((($(date +%s%N) - started) / 1000000))
    e2e_log "start #$1 ended with status $status after ${ms} ms"
    [ "$status" -eq 0 ] || fail "start #$1 ended with status $status"
    ((ms < 2000)) || fail "start #$1 took ${ms} ms"
}

second_start 2
wait_until 5 windows_titled "Tiko Mer Settings" || fail "no settings window after a second start"
settings=$(windows_titled "Tiko Mer Settings")
read -r sw sh < <(xwininfo -id "$settings" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
[ "$sw" = 760 ] && [ "$sh" = 560 ] || fail "the settings window is ${sw}x${sh}, not 760x560"
xprop -id "$settings" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "settings is not in the taskbar"

# Something else takes the focus, then a third start brings the same window back to the front.
xterm -geometry 80x24+0+0 -T "user work" >/dev/null 2>&1 &
e2e_track $!
wait_until 10 sh -c '[ "$(xdotool getactivewindow getwindowname)" = "user work" ]' ||
    fail "xterm did not take the focus"
second_start 3
wait_until 5 sh -c '[ "$(xdotool getactivewindow getwindowname)" = "Tiko Mer Settings" ]' ||
    fail "the third start did not focus the settings window"
[ "$(windows_titled "Tiko Mer Settings" | wc -l)" -eq 1 ] || fail "more than one settings window"
[ "$(windows_titled "Tiko Mer Settings")" = "$settings" ] || fail "a new settings window was made"

# Closing the settings window does not end the program; the overlay is as it was.
wmctrl -i -c "$settings"
wait_until 5 sh -c '[ -z "$(xdotool search --onlyvisible --name "^Tiko Mer Settings$")" ]' ||
    fail "the settings window did not close"
# Nothing to poll for: a program about to end would need this moment to do so.
sleep 0.5
kill -0 "$APP_PID" || fail "closing the settings window ended the program"
after=$(xwininfo -id "$overlay" | grep -E 'Map State')
[ "$before" = "$after" ] || fail "the overlay changed: $before -> $after"
[ "$(overlay_window)" = "$overlay" ] || fail "the overlay was replaced"
# Started without a tray host.
e2e_done "$NO_TRAY_ERROR"
