#!/usr/bin/env bash
# Markup in what a provider sends is shown as written: a reply holding tags, read by
# "Test connection" in the settings window's status line and said by the character after "Test
# on companion", and an error message holding tags and an image tag that names a local picture.
# The OCR reads the tags themselves, and the picture (in a colour nothing of ours uses) is never
# drawn. With E2E_SHOTS set to a folder, the screenshots are kept there.
. "$(dirname "$0")/lib.sh"

# A picture that would appear in the window if the image tag were followed.
convert -size 64x64 xc:'#FF00FF' "$E2E_DIR/probe.png" || fail "could not make the probe picture"

# One provider answers with a reply whose message is markup, another refuses the key with a
# message in markup.
here=$(dirname "$0")
# start_provider NAME MESSAGE [REFUSAL]: a provider of its own; its port is in $E2E_DIR/NAME/port.
start_provider() {
    mkdir -p "$E2E_DIR/$1"
    python3 "$here/fake_ai_provider.py" "$E2E_DIR/$1" "${@:2}" >"$E2E_DIR/$1.out" 2>&1 &
    e2e_track $!
    wait_until 30 test -s "$E2E_DIR/$1/port" || fail "the provider $1 did not start"
}
start_provider replying '<b>Hi</b> <font size=100>there</font>'
start_provider refusing '' \
    "<b>Key</b> <font size=100>refused</font> <img src=\"file://$E2E_DIR/probe.png\">"
PORT=$(cat "$E2E_DIR/replying/port")
REFUSING_PORT=$(cat "$E2E_DIR/refusing/port")

# How many pixels of the settings window have the probe picture's colour.
probe_pixels() {
    local x y width height
    read -r x y width height < <(window_geometry "$SETTINGS")
    convert "$E2E_DIR/screen.png" -crop "${width}x${height}+${x}+${y}" +repage \
        -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' \
        -format '%[fx:round(mean*w*h)]' info:
}
# The AI section, six steps below General.
open_ai_section() {
    open_settings
    xdotool key --delay 80 Down Down Down Down Down Down
    sleep 1
}

start_x with-tray
start_with_settings "{\"ai\":{\"provider\":\"custom\",\"model\":\"e2e-model\",\"baseUrl\":\"http://127.0.0.1:$PORT/v1\"}}"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
OVERLAY=$(overlay_window)
open_ai_section

scroll_to_and_click connection || fail "no \"Test connection\" button was found: $(settings_text)"
wait_until 15 settings_read 'connected in' ||
    fail "the status line does not report the connection: $(settings_text)"
text=$(settings_text)
cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/reply-markup.png"
grep -q '<b>' <<<"$text" && grep -qi 'size=100' <<<"$text" ||
    fail "the reply's tags are not shown as written: $text"
e2e_log "read off the window: $text"

# The character says the same reply, tags and all. "Test on companion" stands to the right of
# "Test connection" (the word "companion" is also in the window's header).
# The pointer moves off the button it pressed, so that the button reads as it normally looks.
xdotool mousemove_relative -- 0 -200
sleep 0.3
read -r cx cy < <(text_at "$(window_geometry "$SETTINGS" | awk '{print $3 "x" $4 "+" $1 "+" $2}')" connection)
[ -n "${cy:-}" ] || fail "\"Test connection\" is no longer shown: $(settings_text)"
# Its words are light on the accent colour: the OCR reads them from the negated picture.
import -window root -crop "400x40+$((cx + 40))+$((cy - 20))" +repage -resize 200% -colorspace Gray \
    -negate "$E2E_DIR/beside.png" || fail "could not take a screenshot"
tesseract "$E2E_DIR/beside.png" "$E2E_DIR/beside" --psm 6 tsv >/dev/null 2>&1 ||
    fail "the OCR failed"
at=$(awk -F'\t' -v l=$((cx + 40)) -v t=$((cy - 20)) 'tolower($12) == "companion" {
        printf "%d %d\n", l + ($7 + $9 / 2) / 2, t + ($8 + $10 / 2) / 2; found = 1; exit }
    END { exit !found }' "$E2E_DIR/beside.tsv") || {
    cp "$E2E_DIR/beside.png" "${E2E_SHOTS:-$E2E_DIR}/beside.png"
    fail "no \"Test on companion\" beside \"Test connection\": $(cut -f12 "$E2E_DIR/beside.tsv" | tr '\n' ' ')"
}
# shellcheck disable=SC2086
xdotool mousemove $at click 1
wait_until 15 has_bubble "$OVERLAY" || fail "no speech bubble after \"Test on companion\""
wait_until 10 bubble_says "$OVERLAY" '<b>' ||
    fail "the bubble does not show the reply's tags: $(bubble_text "$OVERLAY")"
cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/bubble-markup.png"
e2e_log "read off the bubble: $(bubble_text "$OVERLAY")"

# A provider that refuses the key and says so in markup.
quit_app
sqlite3 "$APP_DB" "UPDATE settings SET value = json_set(value, '\$.ai.baseUrl', 'http://127.0.0.1:$REFUSING_PORT/v1') WHERE key = 'settings'" ||
    fail "could not store the settings"
start_app
wait_until 10 overlay_window || fail "no overlay after the restart"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
open_ai_section
scroll_to_and_click connection || fail "no \"Test connection\" button after the restart: $(settings_text)"
wait_until 15 settings_read 'refused' || fail "the status line shows no error: $(settings_text)"
text=$(settings_text)
cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/error-markup.png"
grep -q '<b>' <<<"$text" && grep -qi '<img' <<<"$text" ||
    fail "the error's tags are not shown as written: $text"
drawn=$(probe_pixels) || fail "could not look for the probe picture"
[ "$drawn" = 0 ] || fail "the image tag was followed: $drawn pixels of the probe picture shown"
e2e_log "read off the window: $text"

quit_app
e2e_done
