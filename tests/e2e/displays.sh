#!/usr/bin/env bash
# The character on a desktop of two displays, under Xorg with the dummy driver: outputs DUMMY0
# and DUMMY1 side by side, 1920x1080 each. Four users at once, each with a server of their own:
#   gone      DUMMY1, where the character walks, is switched off: within 3 s it stands whole in
#             DUMMY0's work area, and the log says that it moved;
#   specific  display mode "specific" on DUMMY1, the character remembered on DUMMY0: it goes
#             over to DUMMY1 and stands on its ground;
#   follow    display mode "follow-me": the pointer on DUMMY1 for 2 s changes nothing; held
#             there longer, the character walks to the shared edge (never a jump across before
#             it gets there), crosses and lands on DUMMY1's ground;
#   scale     DUMMY1 at scale 2: the character is twice as large there in device pixels; with
#             DUMMY1 switched off it is back whole at its size on DUMMY0, and when DUMMY1 comes
#             back on it returns there ("specific" mode).
. "$(dirname "$0")/lib.sh"

if [ -z "${1:-}" ]; then
    run_side_by_side 2 gone specific follow scale
    exit 0
fi

CASE=$1
E2E_NAME="displays.$CASE" # names its lines in the log

on_display() { [ "$(window_display "$1")" = "$2" ]; }

# resting_on WINDOW OUTPUT: the window stands still on the ground of the output's work area,
# all of it inside.
resting_on() {
    local before after y height ay ah
    before=$(window_geometry "$1")
    sleep 0.3
    after=$(window_geometry "$1")
    [ "$before" = "$after" ] && on_display "$1" "$2" && inside_work_area "$1" "$2" || return 1
    read -r _ y _ height <<<"$after"
    read -r _ ay _ ah < <(work_area "$2")
    ((y + height == ay + ah))
}

size_of() { window_geometry "$1" | cut -d' ' -f3,4; }

# most_drawn WINDOW [BASELINE]: the most pixels drawn in the window over a second of its
# animation (see drawn_in).
most_drawn() {
    local most=0 n
    for _ in 1 2 3 4 5 6; do
        n=$(drawn_in "$@") && ((n > most)) && most=$n
        sleep 0.15
    done
    echo "$most"
}

start_xorg with-tray
add_output DUMMY1 1920x1080 --right-of DUMMY0
case $CASE in
gone)
    # No display pinned and no moves of its own: it stays on DUMMY1 until that goes.
    start_with_settings '{"display":{"mode":"roam","allowMonitorTransitions":false},
        "behavior":{"intensity":"active"}}' "$(remembered_at 2800 DUMMY1)"
    w=$(overlay_window)
    wait_until 10 on_display "$w" DUMMY1 || fail "the character is not on DUMMY1: $(window_geometry "$w")"
    walking() {
        local before after
        before=$(window_geometry "$w")
        sleep 0.2
        after=$(window_geometry "$w")
        [ "$before" != "$after" ] && on_display "$w" DUMMY1
    }
    wait_until 20 walking || fail "the character did not walk on DUMMY1: $(window_geometry "$w")"
    e2e_log "walking on DUMMY1 at $(window_geometry "$w"); DUMMY1 goes off"
    output_off DUMMY1
    off_at=$(now_ms)
    landed() { on_display "$w" DUMMY0 && inside_work_area "$w" DUMMY0; }
    wait_until 3 landed || fail "the character is not inside DUMMY0's work area ($(work_area DUMMY0)) within 3 s: $(window_geometry "$w")"
    e2e_log "inside DUMMY0's work area after $(($(now_ms) - off_at)) ms: $(window_geometry "$w")"
    wait_until 5 resting_on "$w" DUMMY0 || fail "the character does not stand on DUMMY0's ground: $(window_geometry "$w")"
    grep -qF 'Display "DUMMY1" is gone; moving to "DUMMY0"' "$APP_LOG" ||
        fail "the log does not say that the character left DUMMY1"
    ;;
specific)
    start_with_settings '{"display":{"mode":"specific","specificDisplayId":"DUMMY1"},
        "behavior":{"roamMode":"never"}}' "$(remembered_at 1500 DUMMY0)"
    w=$(overlay_window)
    # From x = 1500 to the shared edge at 70 px/s, the jump and the landing.
    wait_until 20 resting_on "$w" DUMMY1 ||
        fail "the character did not go over to DUMMY1: $(window_geometry "$w") on $(window_display "$w")"
    e2e_log "on DUMMY1 at $(window_geometry "$w")"
    ;;
follow)
    start_with_settings '{"display":{"mode":"follow-me"},"behavior":{"roamMode":"never"}}' \
        "$(remembered_at 1500 DUMMY0)"
    w=$(overlay_window)
    at_start() { resting_on "$w" DUMMY0 && [ "$(window_geometry "$w" | cut -d' ' -f1)" = 1500 ]; }
    wait_until 10 at_start || fail "the character does not stand where it was left: $(window_geometry "$w")"
    start=$(window_geometry "$w")
    # A visit of the pointer to the other display shorter than 3 s changes nothing.
    xdotool mousemove 2900 500
    sleep 2
    xdotool mousemove 900 500
    sleep 3
    [ "$(window_geometry "$w")" = "$start" ] ||
        fail "the character moved for a 2 s visit of the pointer: from $start to $(window_geometry "$w")"

    xdotool mousemove 2900 500
    moved_at=$SECONDS
    last_x=1500 longest=0 edge_x=
    deadline=$((SECONDS + 25))
    while :; do
        ((SECONDS < deadline)) || fail "the character did not reach DUMMY1: $(window_geometry "$w")"
        read -r x y width height < <(window_geometry "$w")
        if on_display "$w" DUMMY1; then
            break
        fi
        ((x >= last_x)) || fail "the character turned back on its way to the edge: from $last_x to $x"
        ((x - last_x > longest)) && longest=$((x - last_x))
        if ((x != last_x)) && [ -z "${set_off:-}" ]; then
            set_off=1
            e2e_log "set off $((SECONDS - moved_at)) s after the pointer came"
        fi
        last_x=$x edge_x=$((x + width))
        sleep 0.05
    done
    e2e_log "crossed over from x=$last_x (right side at $edge_x) to $(window_geometry "$w")"
    ((longest < 200)) || fail "the character jumped $longest px on its way to the edge"
    ((edge_x >= 1920 - 64)) || fail "the character crossed before it reached the edge: its right side was at $edge_x"
    wait_until 10 resting_on "$w" DUMMY1 || fail "the character did not land on DUMMY1's ground: $(window_geometry "$w")"
    read -r x _ _ _ < <(window_geometry "$w")
    ((x < 1920 + 400)) || fail "the character landed far from the shared edge, at x=$x"
    ;;
scale)
    export QT_SCREEN_SCALE_FACTORS="DUMMY0=1;DUMMY1=2"
    picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
    e2e_track $!
    # DUMMY1 is 960x540 logical pixels to the right of DUMMY0's 1920.
    start_with_settings '{"display":{"mode":"specific","specificDisplayId":"DUMMY1"},
        "behavior":{"roamMode":"never"}}' "$(remembered_at 2200 DUMMY1 412)"
    w=$(overlay_window)
    wait_until 10 resting_on "$w" DUMMY1 || fail "the character does not stand on DUMMY1: $(window_geometry "$w")"
    read -r large_width large_height < <(size_of "$w")
    large_pixels=$(most_drawn "$w")
    e2e_log "on DUMMY1: $(window_geometry "$w"), $large_pixels pixels drawn"
    # DUMMY0 as it is without the character: the tray host's panel there is not the character.
    import -window root "$E2E_DIR/without.png" || fail "no screenshot"

    output_off DUMMY1
    wait_until 5 resting_on "$w" DUMMY0 || fail "the character did not come back to DUMMY0: $(window_geometry "$w")"
    read -r width height < <(size_of "$w")
    pixels=$(most_drawn "$w" "$E2E_DIR/without.png")
    e2e_log "on DUMMY0: $(window_geometry "$w"), $pixels pixels drawn"
    ((large_width == 2 * width && large_height == 2 * height)) ||
        fail "the character is ${large_width}x$large_height on DUMMY1 and ${width}x$height on DUMMY0"
    # Whole: as much of it drawn as on DUMMY1, in a quarter of the device pixels.
    ((pixels * 4 > large_pixels * 8 / 10 && pixels * 4 < large_pixels * 12 / 10)) ||
        fail "$pixels pixels drawn on DUMMY0 against $large_pixels on DUMMY1"

    add_output DUMMY1 1920x1080 --right-of DUMMY0
    # From the middle of DUMMY0 to the shared edge at 70 px/s, the jump and the landing.
    wait_until 30 resting_on "$w" DUMMY1 || fail "the character did not go back to DUMMY1: $(window_geometry "$w")"
    [ "$(size_of "$w")" = "$large_width $large_height" ] ||
        fail "the character is $(size_of "$w") on DUMMY1 now, ${large_width}x$large_height before"
    ;;
*) fail "no such case: $CASE" ;;
esac
kill -0 "$APP_PID" || fail "the program ended"
quit_app
e2e_done
