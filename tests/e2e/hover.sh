#!/usr/bin/env bash
# Resting the pointer on the character for a moment: after about 1.5 s it plays a hover
# reaction once through and goes back to idling, although the pointer stays where it is.
# What the character shows is read from the overlay's own pixels: the frames it draws while
# idling are collected first, and every frame outside that set belongs to something else.
. "$(dirname "$0")/lib.sh"

start_x with-tray
# Standing still (no wandering or poses of its own), so only the user's doings change the clip.
start_with_settings '{"behavior":{"roamMode":"never"}}'
w=$(overlay_window)
wait_until 5 sh -c "xwininfo -id $w | grep -q 'Width: 128'" || fail "the overlay never took the character's size"
wait_until 5 standing_still "$w" || fail "the character did not come to rest on the ground"
read -r x y width height < <(window_geometry "$w")

# Near the character, above it and right of its middle: it turns toward the pointer, so the
# idle frames are collected facing the way they will face during the hover.
xdotool mousemove $((x + width / 2 + 10)) $((y - 40))
# The pointer rests there a while. (The program notices it on its next poll of the pointer,
# and a turn cannot be seen when the character already faces that way: nothing to poll for.)
sleep 1.5
collect_idle_frames "$w" 4
e2e_log "${#IDLE_FRAMES[@]} distinct idle frames"
((${#IDLE_FRAMES[@]} >= 2)) || fail "the character does not animate while idling"

# Onto the hitbox, same side of the middle, and keep still for 7 s.
xdotool mousemove $((x + width / 2 + 10)) $((y + height * 2 / 3))
entered=$(date +%s%N)
first="" last=""
samples=0
while (($(date +%s%N) - entered < 7000000000)); do
    id=$(frame_id "$w")
    ms=$((($(date +%s%N) - entered) / 1000000))
    samples=$((samples + 1))
    if ! is_idle_frame "$id"; then
        [ -z "$first" ] && first=$ms
        last=$ms
    fi
    sleep 0.03
done
e2e_log "$samples samples; reaction frames from ${first:-never} ms to ${last:-never} ms"
[ -n "$first" ] || fail "no hover reaction played"
((first >= 1300)) || fail "the reaction began after ${first} ms, before the pointer had lingered"
((first <= 2600)) || fail "the reaction began only after ${first} ms"
# One reaction clip is at most about 1.4 s long; after it the character idles while the
# pointer stays: no second reaction.
((last - first <= 2200)) || fail "reaction frames kept coming for $((last - first)) ms"
((last <= 5000)) || fail "the character did not return to idling (reaction frame at ${last} ms)"
kill -0 "$APP_PID" || fail "the program ended"
quit_app
e2e_done
