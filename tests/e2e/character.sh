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
sleep 0.5

shot() { import -window root -crop "${width}x${height}+${x}+${y}" +repage "$E2E_DIR/$1.png"; }
shot first
# The desktop's own colour, read away from the overlay.
import -window root -crop 1x1+5+5 +repage "$E2E_DIR/desktop.png"
desktop="#$(convert "$E2E_DIR/desktop.png" -format '%[hex:p{0,0}]' info: | cut -c1-6)"
convert -size "${width}x${height}" "xc:$desktop" "$E2E_DIR/bare.png"
drawn=$(compare -metric AE -fuzz 2% "$E2E_DIR/first.png" "$E2E_DIR/bare.png" null: 2>&1)
total=$((width * height))
e2e_log "drawn pixels: $drawn of $total"
((drawn > total / 10)) || fail "the character is not drawn ($drawn of $total pixels differ from the desktop)"
((drawn < total * 9 / 10)) || fail "the overlay covers the desktop ($drawn of $total pixels)"
corner="#$(convert "$E2E_DIR/first.png" -format '%[hex:p{2,2}]' info: | cut -c1-6)"
[ "$corner" = "$desktop" ] || fail "the desktop ($desktop) does not show through the overlay's corner ($corner)"

changed=0
for i in 1 2 3 4 5 6 7 8; do
    sleep 0.25
    shot "next$i"
    if ! compare -metric AE "$E2E_DIR/first.png" "$E2E_DIR/next$i.png" null: 2>/dev/null; then
        changed=1
        break
    fi
done
[ "$changed" = 1 ] || fail "the character does not animate"
e2e_log "ok"
