#!/usr/bin/env bash
# A one-shot alarm rings while the settings window shows it. An edit saved from the window right
# after it rang keeps it off, and it does not ring a second time.
. "$(dirname "$0")/lib.sh"

start_x with-tray
# Reminders off; "Standup" goes off once, 15 s after the start, with no warning before it.
start_with_settings '{"behavior":{"roamMode":"never"}}' \
    "UPDATE reminders SET enabled = 0;
     INSERT INTO alarms (id, label, message, enabled, at_minutes, repeat_daily, lead_minutes,
                         next_trigger, lead_done, sort_order)
     VALUES ('standup', 'Standup', '', 1, 600, 0, 0, $SQL_NOW_MS + 15000, 0, 0);"
overlay=$(overlay_window)
# The sounds and Qt Multimedia are loaded by the first one, not at the start.
mapped() { grep -q -- "$1" "/proc/$APP_PID/maps"; }
! mapped libtiko-mer-sound && ! mapped libQt6Multimedia || fail "sound was loaded before any rang"

open_settings
# Down to "Alarms": the window holds "Standup" as on.
xdotool key --delay 80 Down Down Down Down
rang() { [ "$(db_query "SELECT enabled, last_triggered IS NOT NULL FROM alarms WHERE id = 'standup'")" = "0|1" ]; }
wait_until 25 rang || fail "the alarm did not go off: $(db_query "SELECT * FROM alarms")"
wait_until 5 has_bubble "$overlay" || fail "the alarm went off without a bubble"
wait_until 5 mapped libtiko-mer-sound || fail "the alarm rang without loading the sound module"
! grep -F 'Could not load the sound output' "$APP_LOG" || fail "the sound module did not load"
rang_at=$(db_query "SELECT last_triggered FROM alarms WHERE id = 'standup'")

# Past the project link, the alarm's switch, "What for", "At", "Repeat daily" and "Warn me" to
# "Message"; then past "Avatar", "Pose", "Delete" and "Cancel" to "Save alarm".
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab
type_into "Standup in the blue room"
xdotool key --delay 80 Tab Tab Tab Tab Tab space
edited() { [ "$(db_query "SELECT message FROM alarms WHERE id = 'standup'")" = "Standup in the blue room" ]; }
wait_until 5 edited || fail "the edit was not stored: $(db_query "SELECT * FROM alarms")"
[ "$(db_query "SELECT enabled FROM alarms WHERE id = 'standup'")" = 0 ] ||
    fail "saving the edit switched the alarm that rang back on: $(db_query "SELECT * FROM alarms")"
sleep 5
[ "$(db_query "SELECT last_triggered FROM alarms WHERE id = 'standup'")" = "$rang_at" ] ||
    fail "the alarm rang a second time: $(db_query "SELECT * FROM alarms")"

quit_app
e2e_done
