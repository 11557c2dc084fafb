#!/usr/bin/env bash
# The settings window as a screen reader finds it, over AT-SPI on a private session bus: every
# section is opened through the section list's accessible entries and every control is named
# by its label, sliders tell the value shown beside them, and the section list keeps its look
# and answers clicks where its entries are. (E2E_SHOTS=DIR keeps the dump of the whole window
# and a screenshot.)
if [ -z "${E2E_ACCESSIBILITY_BUS:-}" ]; then
    # The assistive technology bus is started through the session bus, which must be ours.
    exec env E2E_ACCESSIBILITY_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
session_bus=$DBUS_SESSION_BUS_ADDRESS
. "$(dirname "$0")/lib.sh"
export DBUS_SESSION_BUS_ADDRESS=$session_bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# python3-pyatspi is Debian's, for Debian's own interpreter.
PYTHON=/usr/bin/python3

start_x with-tray
# A screen reader running before the program starts: the registry is up when the window opens.
"$PYTHON" -c 'import gi; gi.require_version("Atspi", "2.0")
from gi.repository import Atspi; Atspi.get_desktop(0).get_child_count()' ||
    fail "the accessibility bus did not answer"
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
open_settings

shots=${E2E_SHOTS:-$E2E_DIR}
mkdir -p "$shots"
"$PYTHON" "$(dirname "$0")/accessibility_dump.py" "$shots/accessibility-dump.txt" --click \
    >"$E2E_DIR/dump.out" 2>&1
status=$?
import -window root "$shots/accessibility-screen.png"
sed 's/^/    /' "$E2E_DIR/dump.out"
[ "$status" -eq 0 ] || fail "a screen reader does not find the window as the user sees it"

quit_app
e2e_done
