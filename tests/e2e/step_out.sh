#!/usr/bin/env bash
# "Step out / Come back" from the tray: the character walks to the nearer edge and slips out
# through it until nothing of it is left on screen; chosen again, it peeks back in.
. "$(dirname "$0")/lib.sh"

start_x with-tray
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!
# Standing still left of the middle, so the left edge is the nearer one (and the tray host's
# panel, bottom right, covers none of its way).
start_with_settings '{"behavior":{"roamMode":"never"}}' "$(remembered_at 500)"
w=$(overlay_window)
at_start() { standing_still "$w" && [ "$(window_geometry "$w" | cut -d' ' -f1)" = 500 ]; }
wait_until 10 at_start || fail "the character does not stand where it was left: $(window_geometry "$w")"
shown_pixels() { (($(drawn_in "$w") > 128 * 128 / 10)); }
wait_until 5 shown_pixels || fail "the character is not drawn"
standing=$(drawn_in "$w")
e2e_log "standing: $standing pixels drawn"

choose_tray_item Down Down
# It walks left (never right, never a jump), until nothing of it is drawn at the left edge.
last=500 longest=0 drawn=$standing
gone() { ((last == 0 && drawn == 0)); }
deadline=$((SECONDS + 20))
until gone; do
    ((SECONDS < deadline)) || fail "the character did not leave: at x=$last with $drawn pixels drawn"
    read -r x _ _ _ < <(window_geometry "$w")
    ((x <= last)) || fail "the character turned back on its way out: from $last to $x"
    ((last - x > longest)) && longest=$((last - x))
    last=$x
    drawn=$(drawn_in "$w")
    e2e_log "x=$x, $drawn pixels drawn"
done
# The walk's pace is 70 px/s; a busy machine may sample it seldom, never a jump to the edge.
((longest < 200)) || fail "the character jumped $longest px on its way to the edge"
sleep 2
(($(drawn_in "$w") == 0)) || fail "the character came back on its own"

choose_tray_item Down Down
back() { shown_pixels && standing_still "$w" && [ "$(window_geometry "$w" | cut -d' ' -f1)" = 18 ]; }
wait_until 10 back || fail "the character did not come back: $(window_geometry "$w"), $(drawn_in "$w") pixels drawn"
quit_app
e2e_done
