#!/usr/bin/env bash
# Under Debian's default umask the program's data and state folders are this user's alone: every
# folder 0700, every file 0600 (the database with its WAL and shared memory, the log, the
# instance lock), both while it runs with the settings window open and after it quits. A data
# folder an older version left 755 with a 644 file in it is closed at start.
. "$(dirname "$0")/lib.sh"
umask 022

DATA="$XDG_DATA_HOME/com.tiko.mer"
STATE="$XDG_STATE_HOME/com.tiko.mer"
mkdir -p "$DATA/avatars" && chmod 755 "$DATA" "$DATA/avatars"
printf '{}\n' >"$DATA/ai-usage.json" && chmod 644 "$DATA/ai-usage.json"

# Every entry of the two folders that someone other than the user could read, with its mode.
open_to_others() { find "$DATA" "$STATE" -perm /077 -printf '%m %p\n'; }

start_x with-tray
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
wait_until 10 test -s "$APP_DB" || fail "no database"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
open_settings
wait_until 10 test -e "$APP_DB-wal" || fail "the database has no write-ahead log"
wait_until 10 test -s "$APP_LOG" || e2e_log "nothing was logged"
found=$(open_to_others)
[ -z "$found" ] || fail "open to other users while running: $found"
e2e_log "while running: $(find "$DATA" "$STATE" -printf '%m %P\n' | sort -k2 | tr '\n' ' ')"

close_settings
quit_app
found=$(open_to_others)
[ -z "$found" ] || fail "open to other users after quitting: $found"
e2e_done
