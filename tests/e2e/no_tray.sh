#!/usr/bin/env bash
# Without a notification area the program still starts, shows the companion, and writes the
# tray failure to its log; when a tray host appears later, the icon docks there by itself.
. "$(dirname "$0")/lib.sh"

start_x
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
log=$APP_LOG
wait_until 5 grep -q 'Could not install the tray icon' "$log" || fail "the tray failure was not logged"
grep -E '^\[[0-9]{4}-[0-9]{2}-[0-9]{2}\]\[[0-9]{2}:[0-9]{2}:[0-9]{2}\]\[tiko_mer_lib\]\[ERROR\] \[APP\] Could not install the tray icon: ' "$log" >/dev/null ||
    fail "the tray failure line is not in the log format"
# Information lines such as the start banner stay out of the log.
grep -q 'starting' "$log" && fail "the start banner was written at the default threshold"
kill -0 "$APP_PID" || fail "the program ended"

start_tray_host
wait_until 10 tray_icon_centre || fail "the icon did not dock when the tray host started"
e2e_done "$NO_TRAY_ERROR"
