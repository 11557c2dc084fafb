#!/usr/bin/env bash
# With "Remember last position" on (the default), the character comes back where it rested:
# put down somewhere else, left to settle, the program quit and started again.
. "$(dirname "$0")/lib.sh"

start_x with-tray
db="$XDG_DATA_HOME/com.tiko.mer/companion.db"
# Keep the character from wandering off on its own, so the resting place is the one we chose.
start_with_settings '{"behavior":{"roamMode":"never"}}'
w=$(overlay_window)
wait_until 5 sh -c "xwininfo -id $w | grep -q 'Width: 128'" || fail "the overlay never took the character's size"
wait_until 5 standing_still "$w" || fail "the character did not come to rest on the ground"
read -r x y width height < <(window_geometry "$w")
# Carry it 500 px to the left and put it down.
cx=$((x + width / 2))
cy=$((y + height * 2 / 3))
target=$((cx - 500))
xdotool mousemove "$cx" "$cy"
# The pointer rests on the character before the press, and the carrying takes a user's time.
sleep 0.5
xdotool mousedown 1
for step in $(seq 1 20); do
    xdotool mousemove $((cx - step * 25)) $((cy - 100))
    sleep 0.03
done
xdotool mouseup 1
xdotool mousemove 5 5
# It falls back to the ground, and the spot where it rests is stored a few seconds later.
saved_where_it_rests() {
    standing_still "$w" || return 1
    read -r rested _ _ _ < <(window_geometry "$w")
    saved=$(sqlite3 -readonly "$db" "SELECT value FROM settings WHERE key = 'lastPosition'")
    [ "$(sqlite3 -readonly "$db" "SELECT CAST(round(json_extract(value, '$.x')) AS INTEGER)
        FROM settings WHERE key = 'lastPosition'")" = "$rested" ]
}
wait_until 10 saved_where_it_rests
e2e_log "rested at x=$rested (started at $x); saved position: ${saved:-none}"
((rested < x - 300)) || fail "the character was not carried away ($rested, from $x)"
saved_where_it_rests || fail "the place where it rests was not saved"

quit_app
start_app
wait_until 10 overlay_window || fail "no overlay after the second restart"
w=$(overlay_window)
wait_until 5 sh -c "xwininfo -id $w | grep -q 'Width: 128'" || fail "the overlay never took the character's size"
back() { read -r bx _ _ _ < <(window_geometry "$w"); ((bx >= rested - 2 && bx <= rested + 2)); }
wait_until 5 back || fail "the character did not come back to x=$rested"
quit_app
e2e_done
