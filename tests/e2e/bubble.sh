#!/usr/bin/env bash
# A reminder comes due: with a compositor, a screenshot shows the character and above it a
# speech bubble whose text can be read off the screen; everywhere else the desktop shows
# through the overlay. (E2E_SHOTS=DIR keeps the screenshot.)
. "$(dirname "$0")/lib.sh"

start_x with-tray
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!
start_seeded
# While the program is closed: it stands still, and "Drink water" is the only reminder on,
# due a few seconds after the next start.
restart_with_settings '{"behavior":{"roamMode":"never"}}' \
    "UPDATE reminders SET enabled = (id = 'water'),
         next_trigger = $SQL_NOW_MS + 5000;"
due=$(db_query "SELECT next_trigger FROM reminders WHERE id = 'water'")
w=$(overlay_window)
# The window grows to hold the bubble: 240 wide, the 116 px bubble band over the character.
wait_until 20 has_bubble "$w" || fail "no bubble appeared"
late=$(($(now_ms) - due))
e2e_log "the bubble appeared ${late} ms after the reminder was due"
read -r x y width height < <(window_geometry "$w")
((width == 240)) || fail "the window is $width px wide with a bubble"
((y + height == 1080)) || fail "the character does not stand on the bottom: y=$y height=$height"
# The bubble is painted a moment after the window grows: wait until its band shows more than
# the desktop.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
bubble_painted() {
    import -window root "$E2E_DIR/screen.png" || return 1
    local desktop band
    desktop=$(pixel "$E2E_DIR/screen.png" 5 5)
    convert -size "${width}x80" "xc:#$desktop" "$E2E_DIR/bare-band.png"
    convert "$E2E_DIR/screen.png" -crop "${width}x80+${x}+${y}" +repage "$E2E_DIR/band.png"
    band=$(compare -metric AE -fuzz 2% "$E2E_DIR/band.png" "$E2E_DIR/bare-band.png" null: 2>&1)
    ((band > width * 80 / 10))
}
wait_until 5 bubble_painted || fail "the bubble's band stays empty"
mkdir -p "${E2E_SHOTS:-$E2E_DIR}" && cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/bubble-screen.png"
convert "$E2E_DIR/screen.png" -crop "${width}x${height}+${x}+${y}" +repage "$E2E_DIR/overlay.png"

# The text, read from the bubble band only.
read_text=$(bubble_text "$w") || fail "the bubble could not be read"
e2e_log "read off the screen: $read_text"
grep -qi "time to drink some water" <<<"$read_text" || fail "the bubble's text cannot be read"

# Nothing else is drawn: in the band between bubble and character (away from the tail's dots)
# and beside the character the desktop shows through.
desktop=$(pixel "$E2E_DIR/screen.png" 5 5)
for point in "2 100" "$((width - 3)) 100" "2 $((height - 3))" "$((width - 3)) $((height - 3))"; do
    # shellcheck disable=SC2086
    [ "$(pixel "$E2E_DIR/overlay.png" $point)" = "$desktop" ] ||
        fail "the overlay covers the desktop ($desktop) at ($point): $(pixel "$E2E_DIR/overlay.png" $point)"
done
# And the character is there, below the bubble.
convert -size "${width}x128" "xc:#$desktop" "$E2E_DIR/bare.png"
convert "$E2E_DIR/overlay.png" -crop "${width}x128+0+116" +repage "$E2E_DIR/character.png"
drawn=$(compare -metric AE -fuzz 2% "$E2E_DIR/character.png" "$E2E_DIR/bare.png" null: 2>&1)
((drawn > 128 * 128 / 10)) || fail "the character is not drawn under the bubble ($drawn pixels)"

# The bubble goes away after its 8 s and the window shrinks back to the character.
wait_until 12 sh -c "xwininfo -id $w | grep -q 'Height: 128'" || fail "the bubble did not go away"
kill -0 "$APP_PID" || fail "the program ended"
quit_app
e2e_done
