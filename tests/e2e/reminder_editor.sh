#!/usr/bin/env bash
# Reminders made and edited in the settings window. A new reminder is stored, due one interval
# after it was made. Then, while the window holds it as it was loaded, its schedule moves on in
# the database (as when the companion fires it): a new message saved from the window keeps that
# schedule, and the companion says the new message when it comes due. Deleted from the keyboard,
# it comes back as it was with Undo.
. "$(dirname "$0")/lib.sh"

start_x with-tray
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!
# Of the built-in reminders only "Drink water" is left, and it is off; the companion stands.
start_with_settings '{"behavior":{"roamMode":"never"}}' \
    "DELETE FROM reminders WHERE id <> 'water'; UPDATE reminders SET enabled = 0;"
overlay=$(overlay_window)

open_settings
# Down to "Reminders"; past the project link and the one card's switch to "New reminder".
xdotool key --delay 80 Down Down Down Tab Tab Tab space
sleep 0.3
# The new card has the keyboard, in its "Name" field; then "Message", and past "Every",
# "Avatar", "Pose" and "Cancel" to "Save reminder".
type_into "Stretch break"
xdotool key Tab
type_into "Up you get and stretch"
opened=$(now_ms)
xdotool key --delay 80 Tab Tab Tab Tab Tab space
added() {
    [ -n "$(db_query "SELECT id FROM reminders WHERE title = 'Stretch break' AND enabled = 1
                          AND message = 'Up you get and stretch'")" ]
}
wait_until 5 added ||
    fail "the new reminder was not stored: $(db_query 'SELECT id, title, message, enabled FROM reminders')"
id=$(db_query "SELECT id FROM reminders WHERE title = 'Stretch break'")
next=$(db_query "SELECT next_trigger FROM reminders WHERE id = '$id'")
# Due 30 minutes after the card was opened (a few seconds before the message was typed).
((next > opened - 10000 + 30 * 60000 && next <= opened + 30 * 60000)) ||
    fail "the new reminder is due at $next, not 30 minutes after $opened"
close_settings

# The window opens again and loads the reminder; then its schedule moves on: due in 20 s.
open_settings
due=$(($(now_ms) + 20000))
sqlite3 "$APP_DB" "UPDATE reminders SET next_trigger = $due WHERE id = '$id'" ||
    fail "could not move the reminder's schedule"
# To "Reminders", past the project link, the "Drink water" switch and the new card's switch and
# "Name" to its "Message"; then past "Every", "Avatar", "Pose", "Delete" and "Cancel" to "Save".
xdotool key --delay 80 Down Down Down Tab Tab Tab Tab Tab
type_into "Time to stretch your legs"
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab space
edited() { [ "$(db_query "SELECT message FROM reminders WHERE id = '$id'")" = "Time to stretch your legs" ]; }
wait_until 5 edited || fail "the new message was not stored: $(db_query "SELECT * FROM reminders WHERE id = '$id'")"
stored=$(db_query "SELECT next_trigger FROM reminders WHERE id = '$id'")
((stored == due)) || fail "saving the message moved the schedule from $due to $stored"

wait_until 30 has_bubble "$overlay" || fail "the companion did not say the reminder"
e2e_log "the bubble appeared $(($(now_ms) - due)) ms after the reminder was due"
wait_until 5 bubble_says "$overlay" "stretch your legs" ||
    fail "the bubble does not say the new message: $(bubble_text "$overlay")"
e2e_log "read off the screen: $(cat "$E2E_DIR/text.txt" | tr '\n' ' ')"
mkdir -p "${E2E_SHOTS:-$E2E_DIR}" && cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/reminder-editor-screen.png"

# Deleted from the keyboard: back from where "Save reminder" left it, past the hidden "Cancel",
# to "Delete". The row leaves the table at once; "Undo", which then has the keyboard, writes it
# back exactly as it was, with its id and schedule.
row=$(db_query "SELECT * FROM reminders WHERE id = '$id'")
settings_has_focus || fail "the settings window lost the keyboard"
xdotool key --delay 80 shift+Tab space
gone() { [ -z "$(db_query "SELECT id FROM reminders WHERE id = '$id'")" ]; }
wait_until 5 gone || fail "Delete did not remove the reminder: $(db_query 'SELECT id FROM reminders')"
sleep 0.3
import -window root "${E2E_SHOTS:-$E2E_DIR}/reminder-editor-undo.png"
xdotool key space
back() { [ "$(db_query "SELECT * FROM reminders WHERE id = '$id'")" = "$row" ]; }
wait_until 5 back ||
    fail "Undo did not bring the reminder back as it was: $(db_query "SELECT * FROM reminders")"

quit_app
e2e_done
