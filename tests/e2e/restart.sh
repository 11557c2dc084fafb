#!/usr/bin/env bash
# "Restart Tiko Mer" ends this copy and starts the program's own executable again; the new copy
# holds the single-instance guard, so a later start hands over to it.
. "$(dirname "$0")/lib.sh"

start_x with-tray
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"

choose_tray_item Up Up
wait_for_exit "$APP_PID" 10 "after Restart"

new_pid() {
    local w pid
    w=$(overlay_window) || return 1
    pid=$(xprop -id "$w" _NET_WM_PID | awk '{print $NF}')
    [ -n "$pid" ] && [ "$pid" != "$APP_PID" ] && echo "$pid"
}
wait_until 10 new_pid || fail "no new copy came up after the restart"
NEW_PID=$(new_pid)
e2e_track "$NEW_PID"
[ "$(readlink "/proc/$NEW_PID/exe")" = "$(readlink -f "$TIKO_BIN")" ] ||
    fail "the new copy runs $(readlink "/proc/$NEW_PID/exe"), not the program's own executable"

timeout 10 "$TIKO_BIN" >"$E2E_DIR/second.out" 2>&1 || fail "a start after the restart did not hand over"
wait_until 5 windows_titled "Tiko Mer Settings" || fail "the new copy did not open settings"
kill -0 "$NEW_PID" || fail "the new copy ended"

# The new copy quits from its own tray icon. It is not this script's child, so its exit status
# cannot be read here; it has to end in time and leave no error in the log.
wait_until 10 tray_icon_centre || fail "the new copy's icon did not dock in the tray"
choose_tray_item Up
wait_until 10 has_ended "$NEW_PID" || fail "the new copy did not end on Quit"
e2e_untrack "$NEW_PID"
e2e_done
