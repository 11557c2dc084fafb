#!/usr/bin/env bash
# The update notice against a version endpoint on the loopback interface: the settings window's
# sidebar shows "Update available!" while the endpoint names a newer version than the program's,
# not while it names the program's own; and once a newer version is out, bringing the open
# window back to the front shows the link without reopening it.
. "$(dirname "$0")/lib.sh"

VERSION=$(program_version)
[ -n "$VERSION" ] || fail "the program's version could not be read"
NEWER=$(awk -F. '{ print $1 + 1 ".0.0" }' <<<"$VERSION")

start_version_endpoint "$NEWER"
export TIKO_MER_VERSION_ENDPOINT=$VERSION_ENDPOINT
checks() { grep -c 'GET /tiko-mer?version ' "$E2E_DIR/endpoint.out"; }
more_checks_than() { (($(checks) > $1)); }

# The foot of the settings window's sidebar, where the project link and the update link are.
sidebar_text() {
    local x y height
    read -r x y _ height < <(window_geometry "$SETTINGS")
    screen_text "190x120+${x}+$((y + height - 120))"
}
shows_update_link() { sidebar_text | grep -qi 'update available'; }
# The project link is read, so the absence of the update link is not a failure to read.
shows_project_link_alone() {
    local text
    text=$(sidebar_text) || return 1
    grep -qi 'project' <<<"$text" && ! grep -qi 'update' <<<"$text"
}

start_x with-tray
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"

e2e_log "the endpoint names $NEWER, the program is $VERSION"
open_settings
wait_until 15 shows_update_link ||
    fail "no update link for a newer version; the sidebar reads: $(sidebar_text)"
e2e_log "read off the sidebar: $(sidebar_text)"

announce "$VERSION"
close_settings
before=$(checks)
open_settings
wait_until 10 more_checks_than "$before" || fail "the settings window did not ask the endpoint"
sleep 1
shows_project_link_alone ||
    fail "the sidebar does not show the project link alone for the same version: $(sidebar_text)"
e2e_log "read off the sidebar: $(sidebar_text)"

# The user works in another window meanwhile; a newer version comes out; the user brings the
# settings window back to the front.
xterm -title elsewhere >"$E2E_DIR/xterm.out" 2>&1 &
e2e_track $!
wait_until 10 windows_titled elsewhere || fail "the other window did not open"
elsewhere=$(windows_titled elsewhere | head -1)
wait_until 10 has_focus "$elsewhere" || fail "the other window did not take the keyboard"
announce "$NEWER"
before=$(checks)
wait_until 10 settings_has_focus || fail "the settings window did not come back to the front"
wait_until 10 more_checks_than "$before" || fail "bringing the window to the front asked nothing"
wait_until 15 shows_update_link ||
    fail "no update link after bringing the window to the front: $(sidebar_text)"

quit_app
e2e_done
