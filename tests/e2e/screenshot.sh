#!/usr/bin/env bash
# The picture software centres show of the program: the character at twice its size on a plain
# desktop, saying a reminder in its bubble, with its icon in the tray. Made the way the other
# runs see the program, on a private X server with a compositor.
#   tests/e2e/screenshot.sh [OUT.png]   (packaging/screenshots/overlay.png by default;
#                                        TIKO_BIN names the program, build/bin/tiko-mer if unset)
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$root/packaging/screenshots/overlay.png}")
export TIKO_BIN=${TIKO_BIN:-$root/build/bin/tiko-mer}
. "$(dirname "$0")/lib.sh"

# 16:9, at the size software centres show a screenshot.
width=1280 height=720
start_x_server Xvfb -screen 0 "${width}x${height}x24" -nolisten tcp
# A wallpaper the compositor paints under the windows (it paints no background of its own).
command -v hsetroot >/dev/null || fail "hsetroot is missing (scripts/setup installs it)"
hsetroot -add '#a9cdee' -add '#e3f1fc' -gradient 0 >"$E2E_DIR/hsetroot.out" 2>&1 ||
    fail "could not set the wallpaper"
start_desktop with-tray
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!

start_seeded
# Twice the size, resting left of the middle, with "Drink water" due a few seconds after the
# next start.
restart_with_settings '{"behavior":{"roamMode":"never"},"character":{"scale":2}}' \
    "$(remembered_at 420) UPDATE reminders SET enabled = (id = 'water'),
         next_trigger = $SQL_NOW_MS + 4000;"
w=$(overlay_window)
wait_until 5 sh -c "xwininfo -id $w | grep -q 'Width: 256'" || fail "the character did not grow"
read -r _ _ _ alone < <(window_geometry "$w")
# The window grows to hold the bubble over the character.
taller() { read -r _ _ _ now < <(window_geometry "$w") && ((now > alone)); }
wait_until 20 taller || fail "no bubble appeared"
# The bubble is painted a moment after the window grows.
sleep 1.5
bubble_says "$w" "drink" || fail "the bubble does not say the reminder"
mkdir -p "$(dirname "$out")"
import -window root "$E2E_DIR/shot.png" || fail "could not take the screenshot"
# Fixed settings, so that the same picture makes the same file.
convert "$E2E_DIR/shot.png" -strip -define png:compression-level=9 "PNG24:$out" ||
    fail "could not write $out"
e2e_log "wrote $out"
e2e_done
