#!/usr/bin/env bash
# A window in front that fills the screen (a full-screen xterm) makes the character step out
# of the way; when the window is no longer full screen, it comes back.
. "$(dirname "$0")/lib.sh"

start_x with-tray
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!
# Standing still left of the middle: it leaves through the left edge.
start_with_settings '{"behavior":{"roamMode":"never"}}' "$(remembered_at 300)"
w=$(overlay_window)
wait_until 10 standing_still "$w" || fail "the character does not stand still"
shown() { (($(drawn_in "$w") > 128 * 128 / 10)); }
gone() { (($(drawn_in "$w") == 0)); }
wait_until 5 shown || fail "the character is not drawn"

xterm -T "slides" -geometry 80x20+900+200 >"$E2E_DIR/xterm.out" 2>&1 &
e2e_track $!
wait_until 10 windows_titled "slides" || fail "the xterm did not open"
terminal=$(windows_titled "slides" | head -1)
xdotool windowactivate --sync "$terminal" 2>/dev/null
# An ordinary window in front changes nothing.
sleep 7
shown || fail "the character left for an ordinary window"

wmctrl -i -r "$terminal" -b add,fullscreen || fail "the xterm could not be made full screen"
wait_until 5 sh -c "xprop -id $terminal _NET_WM_STATE | grep -q FULLSCREEN" || fail "the xterm is not full screen"
# Noticed within the 5 s poll, then the walk from x = 300 at 70 px/s and the slip out.
wait_until 15 gone || fail "the character stayed in front of the full-screen window: $(window_geometry "$w")"
e2e_log "gone while the xterm fills the screen"

wmctrl -i -r "$terminal" -b remove,fullscreen || fail "the xterm could not leave full screen"
wait_until 15 shown || fail "the character did not come back: $(window_geometry "$w"), $(drawn_in "$w") pixels drawn"
e2e_log "back at $(window_geometry "$w")"
quit_app
e2e_done
