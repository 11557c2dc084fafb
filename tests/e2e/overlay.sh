#!/usr/bin/env bash
# The overlay appears as the companion's home: mapped, above other windows, out of the taskbar
# and pager, on every workspace, and it does not take the focus away from the user.
. "$(dirname "$0")/lib.sh"

start_x
xterm -geometry 80x24+100+100 -T "user work" >/dev/null 2>&1 &
e2e_track $!
wait_until 10 windows_titled "user work" || fail "xterm did not appear"
start_app
wait_until 10 overlay_window || fail "no overlay window appeared"
w=$(overlay_window)

xwininfo -id "$w" | grep -q 'Map State: IsViewable' || fail "the overlay is not mapped"
wait_until 5 has_state "$w" _NET_WM_STATE_ABOVE || fail "the overlay is not above"
has_state "$w" _NET_WM_STATE_SKIP_TASKBAR || fail "the overlay is in the taskbar"
has_state "$w" _NET_WM_STATE_SKIP_PAGER || fail "the overlay is in the pager"
if ! has_state "$w" _NET_WM_STATE_STICKY; then
    xprop -id "$w" _NET_WM_DESKTOP | grep -q '= 4294967295' ||
        fail "the overlay is not on every workspace"
fi
xprop -id "$w" _NET_WM_STATE
xprop -id "$w" _NET_WM_DESKTOP

# The character's size, standing on the bottom of the work area.
wait_until 5 sh -c "xwininfo -id $w | grep -q 'Width: 128'" || fail "the overlay never took the character's size"
read -r x y width height < <(window_geometry "$w")
[ "$width" = 128 ] && [ "$height" = 128 ] || fail "the overlay is ${width}x${height}, not 128x128"
((y + height == 1080)) || fail "the overlay does not stand on the bottom: y=$y"

# The user's window keeps the focus.
[ "$(xdotool getactivewindow getwindowname)" = "user work" ] ||
    fail "the overlay took the focus: $(xdotool getactivewindow getwindowname)"

# Still running, and no settings window opened by itself.
kill -0 "$APP_PID" || fail "the program ended"
[ -z "$(windows_titled "Tiko Mer Settings")" ] || fail "a settings window opened at start"
# Started without a tray host.
e2e_done "$NO_TRAY_ERROR"
