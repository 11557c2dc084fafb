#!/usr/bin/env bash
# With a compositor, the overlay shows the built-in character over the desktop and it moves
# (the idle clip breathes and blinks); around it the desktop shows through.
. "$(dirname "$0")/lib.sh"

start_x
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
w=$(overlay_window)
wait_until 5 sh -c "xwininfo -id $w | grep -q 'Width: 128'" || fail "the overlay never took the character's size"
read -r x y width height < <(window_geometry "$w")

shot() { import -window root -crop "${width}x${height}+${x}+${y}" +repage "$E2E_DIR/$1.png"; }
# The desktop's own colour, read away from the overlay.
import -window root -crop 1x1+5+5 +repage "$E2E_DIR/desktop.png"
desktop="#$(convert "$E2E_DIR/desktop.png" -format '%[hex:p{0,0}]' info: | cut -c1-6)"
convert -size "${width}x${height}" "xc:$desktop" "$E2E_DIR/bare.png"
total=$((width * height))
# The first frame reaches the screen a moment after the window takes its size.
drawn_pixels() { compare -metric AE -fuzz 2% "$E2E_DIR/first.png" "$E2E_DIR/bare.png" null: 2>&1; }
first_frame_drawn() { shot first && (($(drawn_pixels) > total / 10)); }
wait_until 5 first_frame_drawn
drawn=$(drawn_pixels)
e2e_log "drawn pixels: $drawn of $total"
((drawn > total / 10)) || fail "the character is not drawn ($drawn of $total pixels differ from the desktop)"
((drawn < total * 9 / 10)) || fail "the overlay covers the desktop ($drawn of $total pixels)"
corner="#$(convert "$E2E_DIR/first.png" -format '%[hex:p{2,2}]' info: | cut -c1-6)"
[ "$corner" = "$desktop" ] || fail "the desktop ($desktop) does not show through the overlay's corner ($corner)"

frame_changed() { shot next && ! compare -metric AE "$E2E_DIR/first.png" "$E2E_DIR/next.png" null:; }
wait_until 3 frame_changed || fail "the character does not animate"
# Started without a tray host.
e2e_done "$NO_TRAY_ERROR"
