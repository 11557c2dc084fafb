#!/usr/bin/env bash
# The settings window as a user with a mouse and a keyboard finds it. Two users at once:
#   wheel   the wheel turned over the Size slider, which does not have the keyboard, scrolls
#           the page and leaves character.scale in the database as it was; Ctrl+W closes the
#           window, and Escape closes it again once it is opened anew;
#   scaled  at 200 % on the 1920x1080 screen (960x540 logical) the window opens whole on the
#           screen, title bar included.
. "$(dirname "$0")/lib.sh"

if [ -z "${1:-}" ]; then
    run_side_by_side 2 wheel scaled
    exit 0
fi

CASE=$1
E2E_NAME="settings_window.$CASE" # names its lines in the log

stored_scale() {
    db_query "SELECT coalesce(json_extract(value, '\$.character.scale'), 'default') FROM settings WHERE key = 'settings'"
}

settings_gone() { ! xwininfo -id "$SETTINGS" >/dev/null 2>&1; }

case $CASE in
wheel)
    start_x with-tray
    start_app
    wait_until 10 overlay_window || fail "no overlay appeared"
    wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
    open_settings
    # The section list keeps the keyboard: Down opens Character.
    xdotool key Down
    read -r x y width height < <(window_geometry "$SETTINGS")
    wait_until 5 text_at "${width}x${height}+${x}+${y}" Size || fail "no Size row on screen"
    read -r _ size_y < <(text_at "${width}x${height}+${x}+${y}" Size)
    before=$(stored_scale)
    # The slider lies to the right of its label, left of its value, on the label's line.
    xdotool mousemove $((x + width - 200)) "$size_y"
    sleep 0.3
    xdotool click --repeat 3 --delay 100 5
    sleep 1
    [ "$(stored_scale)" = "$before" ] ||
        fail "the wheel over the Size slider changed character.scale from $before to $(stored_scale)"
    moved() {
        local now
        now=$(text_at "${width}x${height}+${x}+${y}" Size | cut -d' ' -f2) || return 0
        ((now < size_y - 20))
    }
    wait_until 5 moved || fail "the page did not scroll under the wheel (Size still at y=$size_y)"
    e2e_log "the wheel scrolled the page; character.scale stayed $before"

    xdotool key ctrl+w
    wait_until 5 settings_gone || fail "Ctrl+W did not close the settings window"
    open_settings
    xdotool key Escape
    wait_until 5 settings_gone || fail "Escape did not close the settings window"
    kill -0 "$APP_PID" || fail "closing the settings window ended the program"
    quit_app
    e2e_done
    ;;
scaled)
    start_x with-tray
    export QT_SCALE_FACTOR=2
    start_app
    wait_until 10 overlay_window || fail "no overlay appeared"
    wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
    open_settings
    # The frame's place and size, from the window's inside and the extents of the frame the
    # window manager drew around it (left, right, top, bottom).
    wait_until 5 sh -c "xprop -id $SETTINGS _NET_FRAME_EXTENTS | grep -q =" ||
        fail "the window manager gave the window no frame extents"
    read -r left right top bottom < <(xprop -id "$SETTINGS" _NET_FRAME_EXTENTS |
        sed 's/.*= //; s/,//g')
    read -r x y width height < <(window_geometry "$SETTINGS")
    fx=$((x - left)) fy=$((y - top)) fw=$((width + left + right)) fh=$((height + top + bottom))
    e2e_log "the window's frame: ${fw}x${fh} at $fx,$fy; inside: $(window_geometry "$SETTINGS")"
    ((fx >= 0 && fy >= 0 && fx + fw <= 1920 && fy + fh <= 1080)) ||
        fail "the window does not open whole on the screen: ${fw}x${fh} at $fx,$fy"
    quit_app
    e2e_done
    ;;
*) fail "no such case: $CASE" ;;
esac
