#!/usr/bin/env bash
# The living character as a user meets it: it stands on the bottom of the work area and
# animates; a click on the overlay next to it (not on the character) reaches the window below;
# picked up and dropped, it follows the pointer, falls back to the ground and lands, and the
# drop is not taken for a click.
. "$(dirname "$0")/lib.sh"

start_x with-tray
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!
# The user's work fills the bottom of the screen, under the character.
xterm -geometry 200x20+0+700 -T "user work" >/dev/null 2>&1 &
e2e_track $!
wait_until 10 windows_titled "user work" || fail "xterm did not appear"
started=$(date +%s%N)
start_app
wait_until 5 overlay_window || fail "no overlay appeared"
w=$(overlay_window)
wait_until 5 sh -c "xwininfo -id $w | grep -q 'Width: 128'" || fail "the overlay never took the character's size"
ms=$((($(date +%s%N) - started) / 1000000))
e2e_log "the character stood on the desktop after ${ms} ms"
read -r x y width height < <(window_geometry "$w")
((y + height == 1080)) || fail "the character does not stand on the bottom: y=$y"

# Another window has the focus; a click on the see-through top-left corner of the overlay goes
# to the xterm below it.
xterm -geometry 40x5+0+0 -T "elsewhere" >/dev/null 2>&1 &
e2e_track $!
wait_until 10 sh -c '[ "$(xdotool getactivewindow getwindowname)" = "elsewhere" ]' ||
    fail "the second xterm did not take the focus"
read -r x y width height < <(window_geometry "$w")
xdotool mousemove $((x + 3)) $((y + 3))
# The pointer rests before the click, as a user's does.
sleep 0.3
xdotool click 1
wait_until 3 sh -c '[ "$(xdotool getactivewindow getwindowname)" = "user work" ]' ||
    fail "a click beside the character did not reach the window below ($(xdotool getactivewindow getwindowname))"

# Standing still from here on (no wandering or poses of its own), so that what it shows after
# the drop comes from the drop alone.
restart_with_settings '{"behavior":{"roamMode":"never"}}'
w=$(overlay_window)
wait_until 5 sh -c "xwininfo -id $w | grep -q 'Width: 128'" || fail "the overlay never took the character's size"
wait_until 5 standing_still "$w" || fail "the character did not come to rest on the ground"
read -r x y width height < <(window_geometry "$w")

# The frames it draws while idling (the pointer far away).
collect_idle_frames "$w" 3

# Pick the character up by its middle, lift it 300 px and let go.
cx=$((x + width / 2))
cy=$((y + height * 2 / 3))
xdotool mousemove "$cx" "$cy"
# The pointer rests on the character before the press, and the lift takes a user's time.
sleep 0.5
xdotool mousedown 1
for step in $(seq 1 15); do
    xdotool mousemove "$cx" $((cy - step * 20))
    sleep 0.03
done
lifted_up() { read -r _ lifted _ _ < <(window_geometry "$w") && ((lifted < y - 200)); }
wait_until 3 lifted_up
e2e_log "held: top at $lifted (was $y)"
((lifted < y - 200)) || fail "the character did not follow the pointer up (top $lifted, was $y)"
xdotool mouseup 1
released=$(date +%s%N)
xdotool mousemove 5 5
wait_until 3 sh -c "xwininfo -id $w | grep -q 'Absolute upper-left Y:  *$y\$'" ||
    fail "the character did not fall back to the ground"
ms=$((($(date +%s%N) - released) / 1000000))
e2e_log "back on the ground ${ms} ms after the release"
((ms < 1500)) || fail "the fall took ${ms} ms"

# On the ground it shows the landing for half a second and then idles; a click reaction would
# follow with frames of its own.
landed=$(date +%s%N)
last=""
while (($(date +%s%N) - landed < 3000000000)); do
    is_idle_frame "$(frame_id "$w")" || last=$((($(date +%s%N) - landed) / 1000000))
    sleep 0.03
done
e2e_log "last frame other than idling ${last:-never} ms after touching the ground"
[ -n "$last" ] || fail "no landing was shown"
((last <= 900)) || fail "something other than idling showed ${last} ms after the landing"
kill -0 "$APP_PID" || fail "the program ended"
quit_app
e2e_done
