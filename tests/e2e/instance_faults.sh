#!/usr/bin/env bash
# The single-instance guard under faults. A copy killed outright leaves its lock and socket
# behind: the next start takes both over, and the character comes back with its settings and
# where it rested. Two copies started at the same instant: one runs, the other hands over and
# ends. A running copy that is stopped does not make a later start hang: that start gives up
# within a few seconds, says why on one line, and runs nothing of its own.
. "$(dirname "$0")/lib.sh"

GUARD="$XDG_RUNTIME_DIR/com.tiko.mer"

# Ends the running copy as a crash or the OOM killer would: no chance to clean up.
kill_app() {
    kill -KILL "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    e2e_untrack "$APP_PID"
}

overlay_x() {
    local w
    w=$(overlay_window) || return 1
    xwininfo -id "$w" | grep -q 'Width: 128' || return 1
    window_geometry "$w" | cut -d' ' -f1
}
back_at() { [ "$(overlay_x)" = "$1" ]; }
overlays() { windows_titled "Tiko Mer" | while read -r w; do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY && echo "$w"
done | wc -l; }

# A later start that reaches the running copy ends at once with status 0 and opens settings.
hands_over() {
    timeout 10 "$TIKO_BIN" >>"$E2E_DIR/later.out" 2>&1 || fail "a later start did not hand over ($1)"
    wait_until 5 windows_titled "Tiko Mer Settings" || fail "the running copy opened no settings ($1)"
}

start_x
start_app
wait_until 10 test -s "$APP_DB" || fail "no database"
wait_until 10 overlay_window || fail "no overlay appeared"
kill_app
# While it is closed: it stays where it is put, at x=400.
settings='{"behavior":{"roamMode":"never"}}'
sqlite3 "$APP_DB" "INSERT INTO settings (key, value) VALUES ('settings', '$settings')
    ON CONFLICT (key) DO UPDATE SET value = excluded.value; $(remembered_at 400)" ||
    fail "could not store the settings"

# Killed outright twice, while it runs with the guard held.
for round in 1 2; do
    start_app
    wait_until 10 back_at 400 || fail "after a kill the character is at x=$(overlay_x), not at 400 (start $round)"
    [ "$(db_query "SELECT value FROM settings WHERE key = 'settings'")" = "$settings" ] ||
        fail "the settings changed: $(db_query "SELECT value FROM settings WHERE key = 'settings'")"
    kill_app
    [ -S "$GUARD/instance.sock" ] && [ -f "$GUARD/instance.lock" ] ||
        fail "the killed copy left no socket and lock behind, so nothing was taken over"
done
start_app
wait_until 10 back_at 400 || fail "the character is at x=$(overlay_x), not at 400 after the kills"
hands_over "after the kills"
kill_app

# Two copies at the same instant, twice: exactly one stays, the other hands over to it.
for round in 1 2; do
    "$TIKO_BIN" >>"$E2E_DIR/race-a.out" 2>&1 &
    a=$!
    "$TIKO_BIN" >>"$E2E_DIR/race-b.out" 2>&1 &
    b=$!
    e2e_track "$a" && e2e_track "$b"
    wait_until 10 sh -c "! kill -0 $a 2>/dev/null || ! kill -0 $b 2>/dev/null" ||
        fail "both copies started at the same instant still run (round $round)"
    if has_ended "$a"; then APP_PID=$b ended=$a; else APP_PID=$a ended=$b; fi
    wait "$ended"
    status=$?
    e2e_untrack "$ended"
    [ "$status" -eq 0 ] || fail "the copy that handed over ended with status $status (round $round)"
    wait_until 10 windows_titled "Tiko Mer Settings" ||
        fail "the copy that stayed did not get the hand-over (round $round)"
    sleep 1
    kill -0 "$APP_PID" || fail "the copy that stayed has ended (round $round)"
    [ "$(overlays)" -eq 1 ] || fail "$(overlays) overlays after starting two copies at once (round $round)"
    e2e_log "round $round: process $ended handed over to $APP_PID"
    wmctrl -i -c "$(windows_titled "Tiko Mer Settings")"
    wait_until 5 sh -c '[ -z "$(xdotool search --onlyvisible --name "^Tiko Mer Settings$")" ]' ||
        fail "the settings window did not close"
    kill_app
done

# The running copy is stopped: a later start gives up after the answer time.
start_app
wait_until 10 back_at 400 || fail "no overlay before the stop"
kill -STOP "$APP_PID"
started=$(date +%s%N)
timeout 30 "$TIKO_BIN" >"$E2E_DIR/stopped.out" 2>"$E2E_DIR/stopped.err"
status=$?
ms=$((($(date +%s%N) - started) / 1000000))
e2e_log "a start beside the stopped copy ended with status $status after ${ms} ms: $(cat "$E2E_DIR/stopped.err")"
((status != 124)) || fail "a start beside the stopped copy did not end"
((ms < 8000)) || fail "a start beside the stopped copy took ${ms} ms"
((status == 1)) || fail "a start beside the stopped copy ended with status $status"
[ "$(wc -l <"$E2E_DIR/stopped.err")" -eq 1 ] && grep -qE \
    "^Tiko Mer is already running \(process $APP_PID\) but did not answer within [0-9]+ s; not starting a second copy$" \
    "$E2E_DIR/stopped.err" || fail "a start beside the stopped copy did not say why on one line"
# Once it goes on, the copy that was stopped is the one and only, and answers again.
kill -CONT "$APP_PID"
[ "$(overlays)" -eq 1 ] || fail "$(overlays) overlays after the start beside the stopped copy"
hands_over "after the stop"
kill -0 "$APP_PID" || fail "the copy that was stopped has ended"
e2e_done "$NO_TRAY_ERROR"
