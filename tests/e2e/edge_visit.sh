#!/usr/bin/env bash
# Roam mode "reminders-only": the character waits out of sight at an edge; a reminder that comes
# due brings it in. A screenshot mid-peek shows it clipped at the edge, then it stands in,
# speaks (the bubble's text read off the screen) and slips out again. (E2E_SHOTS=DIR keeps the
# mid-peek screenshot.)
. "$(dirname "$0")/lib.sh"

start_x with-tray
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!
start_seeded
# "Drink water" is the only reminder on, due a few seconds after the next start.
restart_with_settings '{"behavior":{"roamMode":"reminders-only"}}' \
    "UPDATE reminders SET enabled = (id = 'water'), next_trigger = $SQL_NOW_MS + 6000;"
w=$(overlay_window)
hidden() { (($(drawn_in "$w" "$E2E_DIR/empty.png") == 0)); }
# Out of sight: the screen as it is now is the desktop without the character.
wait_until 5 sh -c "[ \"\$(xwininfo -id $w | grep -c 'Width: 128')\" = 1 ]" ||
    fail "the overlay never took the character's size"
(($(drawn_in "$w") == 0)) || fail "the character is in view: $(drawn_in "$w") pixels drawn"
import -window root "$E2E_DIR/empty.png"

# It comes in through one of the edges, picked at random. The first frames that show anything
# show a sliver of it only, by the edge.
drawn=0
peeking() { drawn=$(drawn_in "$w" "$E2E_DIR/empty.png") && ((drawn > 0)); }
wait_until 15 peeking || fail "the character never peeked in"
cp "$E2E_DIR/window.png" "$E2E_DIR/peek.png"
read -r x _ width height < <(window_geometry "$w")
e2e_log "peeking: $drawn pixels drawn in the ${width}x$height window at x=$x"
[ -n "${E2E_SHOTS:-}" ] && mkdir -p "$E2E_SHOTS" && cp "$E2E_DIR/peek.png" "$E2E_SHOTS/peek.png"
((x == 0 || x == 1920 - width)) || fail "the character peeks in away from the edges (x=$x)"
# Standing in view it draws some 5,000 pixels: mid-peek, only a sliver past the edge, and all
# of it in the strip along the edge.
((drawn < 128 * 128 / 5)) || fail "the peeking character is not clipped at the edge ($drawn pixels)"
strip=$((x == 0 ? 0 : width - 48))
convert "$E2E_DIR/peek.png" -crop "48x$height+$strip+0" +repage "$E2E_DIR/peek-strip.png"
convert "$E2E_DIR/bare-window.png" -crop "48x$height+$strip+0" +repage "$E2E_DIR/bare-strip.png"
in_strip=$(compare -metric AE -fuzz 2% "$E2E_DIR/peek-strip.png" "$E2E_DIR/bare-strip.png" null: 2>&1)
((in_strip == drawn)) || fail "the peek is drawn away from the edge ($in_strip of $drawn pixels by it)"

wait_until 10 has_bubble "$w" || fail "no bubble appeared"
wait_until 5 bubble_says "$w" "drink some water" ||
    fail "the bubble does not read as the reminder: $(bubble_text "$w")"
e2e_log "read off the screen: $(bubble_text "$w")"

# After its words it leaves the way it came.
wait_until 20 hidden || fail "the character did not leave again: $(window_geometry "$w"), $(drawn_in "$w" "$E2E_DIR/empty.png") pixels drawn"
quit_app
e2e_done
