#!/usr/bin/env bash
# A user's own avatar from three still pictures, made in Settings → Character with the keyboard
# and the file dialog: saving it puts it on the desktop; deleting it brings tobble back.
. "$(dirname "$0")/lib.sh"

start_x with-tray
start_with_settings '{"behavior":{"roamMode":"never"},"character":{"autonomousBehavior":false}}'
overlay=$(overlay_window)

# Three moods, each its own colours on a transparent ground.
pictures="$E2E_DIR/pictures"
mkdir -p "$pictures"
still() {
    convert -size 96x128 xc:none -fill "$2" -draw 'roundrectangle 8,16 88,124 24,24' \
        -fill white -draw 'circle 34,56 34,66' -draw 'circle 62,56 62,66' \
        -fill "$3" -draw 'rectangle 30,90 66,100' "$pictures/$1"
}
still normal.png '#7a3db8' '#f2c14e'
still walking.png '#2f8f5b' '#ffffff'
still happy.png '#d9443b' '#202020'

# The overlay's character as a picture: the window's pixels, trimmed of the ground around it.
character_shot() {
    local x y width height
    read -r x y width height < <(window_geometry "$overlay")
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$E2E_DIR/overlay.png" &&
        convert "$E2E_DIR/overlay.png" -fuzz 8% -trim +repage "$1"
}
# How far a shot is from a picture scaled to its size: 0 alike … 1 unlike.
distance() {
    local size
    size=$(identify -format '%wx%h' "$1") || return 1
    convert "$2" -background black -flatten -trim +repage -resize "${size}!" "$E2E_DIR/ref.png"
    compare -metric RMSE "$1" "$E2E_DIR/ref.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'
}
closer_than() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d < limit) }'; }
looks_like_normal() {
    character_shot "$E2E_DIR/now.png" && closer_than "$(distance "$E2E_DIR/now.png" "$pictures/normal.png")" 0.12
}
# Drawn: more than the bare ground is left after trimming.
character_drawn() {
    local width height
    character_shot "$1" && read -r width height < <(identify -format '%w %h\n' "$1") &&
        ((width > 40 && height > 40))
}
wait_until 10 character_drawn "$E2E_DIR/tobble.png" || fail "tobble is not drawn"
far=$(distance "$E2E_DIR/tobble.png" "$pictures/normal.png")
closer_than "$far" 0.2 && fail "tobble already looks like the picture ($far): the check tells nothing"

# Character, then back from the section list past the search field (the first in the window)
# and "Add custom poses…" (the last control) to "Add still pictures…", which opens the importer
# with the keyboard on its name.
open_settings
xdotool key --delay 80 Down shift+Tab shift+Tab shift+Tab space
sleep 0.5
type_into "Mini Me"

# choose_in_dialog FILE: the dialog of the focused "Choose" button, given a path typed in.
choose_in_dialog() {
    xdotool key space
    wait_until 5 windows_titled "Choose a picture" || fail "no file dialog for $1"
    sleep 0.5
    xdotool type --delay 15 "$pictures/$1"
    xdotool key Return
    wait_until 5 sh -c '! xdotool search --onlyvisible --name "^Choose a picture\$"' ||
        fail "the file dialog did not close for $1"
    sleep 0.3
}
# Normal, Walking and Happy are the first three moods.
xdotool key Tab
choose_in_dialog normal.png
xdotool key Tab
choose_in_dialog walking.png
xdotool key Tab
choose_in_dialog happy.png
# Past Surprised, Waving, Drinking, Asleep and Cancel to "Save avatar".
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab space

worn() { db_query "SELECT json_extract(value, '\$.character.characterId') FROM settings WHERE key = 'settings'"; }
wears() { [ "$(worn)" = "$1" ]; }
wait_until 10 wears user:mini-me ||
    fail "the new avatar was not chosen: $(worn)"
[ "$(ls "$XDG_DATA_HOME/com.tiko.mer/avatars/mini-me" | sort | tr '\n' ' ')" = "character.json happy.png idle.png walk.png " ] ||
    fail "the avatar's folder holds $(ls "$XDG_DATA_HOME/com.tiko.mer/avatars/mini-me")"
wait_until 10 looks_like_normal ||
    fail "the desktop does not show the \"Normal\" picture (distance $(distance "$E2E_DIR/now.png" "$pictures/normal.png"))"
e2e_log "the desktop is $(distance "$E2E_DIR/now.png" "$pictures/normal.png") from the \"Normal\" picture, tobble was $far"

# The keyboard is back on the new avatar's tile; its Delete button comes next.
xdotool key --delay 80 Tab space
wait_until 10 wears tobble ||
    fail "deleting the worn avatar did not go back to tobble: $(worn)"
[ ! -e "$XDG_DATA_HOME/com.tiko.mer/avatars/mini-me" ] || fail "the avatar's folder is still there"
back_to_tobble() {
    character_shot "$E2E_DIR/now.png" && ! looks_like_normal &&
        closer_than "$(distance "$E2E_DIR/now.png" "$E2E_DIR/tobble.png")" 0.12
}
wait_until 10 back_to_tobble || { fail "tobble did not come back on the desktop: $(distance "$E2E_DIR/now.png" "$E2E_DIR/tobble.png") from tobble, $(distance "$E2E_DIR/now.png" "$pictures/normal.png") from the picture"; }

quit_app
e2e_done
