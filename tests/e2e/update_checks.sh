#!/usr/bin/env bash
# The "Check for updates" switch, against a version endpoint on the loopback interface: while it
# is off neither the companion's check at start nor the settings window sends the endpoint
# anything; switched on, opening the settings window (which asks as it opens and again as it
# takes the keyboard) reaches the endpoint once.
. "$(dirname "$0")/lib.sh"

VERSION=$(program_version)
[ -n "$VERSION" ] || fail "the program's version could not be read"
# Each answer takes a second, as over a slow network: the window's check at opening and the one
# when it takes the focus are then under way together, and must be one request.
ENDPOINT_DELAY=1 start_version_endpoint "$VERSION"
export TIKO_MER_VERSION_ENDPOINT=$VERSION_ENDPOINT
checks() { grep -c 'GET /tiko-mer?version ' "$E2E_DIR/endpoint.out"; }
more_checks_than() { (($(checks) > $1)); }
shows_the_switch() { screen_text "$1" | grep -qi 'check for updates'; }
# The companion asks 3 s after it starts; this is past it.
past_the_check_at_start() { sleep 4; }

start_x with-tray
start_app
wait_until 10 test -s "$APP_DB" || fail "no database"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"

restart_with_settings '{"general":{"checkForUpdates":false}}'
wait_until 10 tray_icon_centre || fail "our icon did not dock after the restart"
before=$(checks)
past_the_check_at_start
open_settings
read -r x y width height < <(window_geometry "$SETTINGS")
wait_until 10 shows_the_switch "${width}x${height}+${x}+${y}" ||
    fail "the General section shows no \"Check for updates\" switch"
import -window root "$E2E_DIR/general.png"
sleep 2
(($(checks) == before)) || fail "asked the endpoint $(($(checks) - before)) times with the switch off"
e2e_log "switched off: no request in $((4 + 2)) s and an opened settings window"
close_settings

restart_with_settings '{"general":{"checkForUpdates":true}}'
wait_until 10 tray_icon_centre || fail "our icon did not dock after the restart"
before=$(checks)
wait_until 10 more_checks_than "$before" ||
    fail "the companion did not ask at start with the switch on"
before=$(checks)
open_settings
sleep 3
opened=$(($(checks) - before))
((opened == 1)) || fail "opening the settings window asked the endpoint $opened times"
e2e_log "switched on: one request at start, one when the settings window opened"

quit_app
e2e_done
