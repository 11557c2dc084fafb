#!/usr/bin/env bash
# A fresh profile: the first start creates "companion.db" at the newest schema with the
# built-in reminders seeded.
. "$(dirname "$0")/lib.sh"

start_x
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
db="$XDG_DATA_HOME/com.tiko.mer/companion.db"
wait_until 10 test -s "$db" || fail "no companion.db was created"
q() { sqlite3 -readonly "$db" "$1"; }
wait_until 10 sh -c "[ \"\$(sqlite3 -readonly '$db' 'SELECT count(*) FROM reminders')\" = 4 ]" ||
    fail "the four built-in reminders were not seeded"

tables=$(q "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name)")
e2e_log "tables: $tables"
for t in settings reminders characters character_preferences activity_history alarms; do
    [[ " $tables " == *" $t "* ]] || fail "table $t is missing"
done
[ "$(q "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'")" -ge 1 ] ||
    fail "the index is missing"
[ "$(q "SELECT group_concat(version) FROM (SELECT version FROM schema_migrations WHERE success = 1 ORDER BY version)")" = "1,2,3,4" ] ||
    fail "the bookkeeping does not hold versions 1 to 4"
[ "$(q "PRAGMA journal_mode")" = wal ] || fail "the database is not in write-ahead mode"
q "SELECT id FROM reminders ORDER BY id" | tr '\n' ' '
echo
kill -0 "$APP_PID" || fail "the program ended"
# Started without a tray host.
e2e_done "$NO_TRAY_ERROR"
