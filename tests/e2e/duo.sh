#!/usr/bin/env bash
# Duo visits with the real program: tobble with its cousin wimble as the partner. "Invite partner
# now" in the settings window brings the partner at once: with a compositor a screenshot shows
# both characters side by side and a speech bubble over them holding a line of the skit the log
# names, read off the screen. (E2E_SHOTS=DIR keeps the screenshot.)
. "$(dirname "$0")/lib.sh"

# Words of each skit's lines, any of which the bubble shows while it plays.
declare -A SKIT_WORDS=(
    [friendly-wave]="always|dropping|great|high five"
    [coffee-break]="break|coffee|different|knock"
    [snack-time]="brought|exactly|needed|snacks|nom"
    [stretch-together]="ahhh|better|detected|feels|pixels|stiff|stretch"
    [meditation-moment]="anything|breath|together|unlocked|zen"
    [book-club]="lately|listen|reading|together|docs"
    [music-vibe]="break|dance|playlist|vibes"
    [exercise-buddy]="blood|counted|pumping|workout|one, two"
    [compliment-shower]="amazing|doing|genuinely|going|really|seriously|today"
    [deep-thought]="pixels|thing|thoughts|universes|unlocked"
    [sleepy-check-in]="awake|company|maybe|tired|yaaawn|nap"
    [victory-lap]="absolute|could|finish|legend|without|yes"
    [hydration-cheers]="check|cheers|hydrated|hydration|looking|refreshing|thanks|sip"
    [quick-power-nap]="awake|resting|second|shine|sleepyhead"
    [screen-stare-tease]="concentrating|screen|staring|still|totally|got me"
    [boop-tag]="ready|tag|fair|hehe"
    [bored-police]="bored|critically|excuse|meter|reading|resting|fix"
    [facepalm-moment]="believe|mistake|really|small|still|worries"
    [dizzy-spin]="spinning|steady|spin"
    [panic-together]="either|everything|fine|what day"
    [crying-drama]="believe|cannot|crying|pride|tears|telling|without|working"
    [sneaky-climber]="before|cannot|climb|graceful|landing|mostly|there"
    [quick-fly]="desktop|quick|wanna|wheee|view"
    [flying-race]="cheated|zoom|race|edge|fair"
    [cloud-watcher]="amazing|clouds|keyboard|looks|today|duck"
)

start_x with-tray
picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
e2e_track $!
# It stands still and stays awake; without the invitation the partner would come in two hours.
start_with_settings '{"behavior":{"roamMode":"never","sleepWhenIdle":false},
    "duo":{"enabled":true,"partnerCharacterId":"wimble","intervalMinutes":120},
    "advanced":{"debugMode":true}}'
w=$(overlay_window)
wait_until 10 standing_still "$w" || fail "the character did not come to rest"
read -r _ _ alone _ < <(window_geometry "$w")

open_settings
wait_until 10 click_text "$SETTINGS" Behavior || fail "no Behavior section in the settings window"
# The invitation is at the end of the section: scroll down to it.
read -r sx sy swidth sheight < <(window_geometry "$SETTINGS")
# Over the labels: a wheel turned over a choice box would change the choice instead.
xdotool mousemove $((sx + swidth * 35 / 100)) $((sy + sheight / 2))
invite_shown() {
    xdotool click --repeat 5 --delay 30 5
    sleep 0.3
    click_text "$SETTINGS" Invite
}
wait_until 20 invite_shown || fail "no \"Invite partner now\" button"

# The pair and the bubble: the window widens to hold both characters.
pair_speaks() {
    local width height
    read -r _ _ width height < <(window_geometry "$w")
    ((width >= 2 * 128 + 14 && height > 128))
}
wait_until 10 pair_speaks || fail "the partner did not come (window $(window_geometry "$w"))"
skit=$(sed -n 's/.*Duo visit started[^a-z]*\([a-z-]*\).*/\1/p' "$APP_LOG" | tail -1)
[ -n "$skit" ] && [ -n "${SKIT_WORDS[$skit]:-}" ] || fail "the log names no skit: '$skit'"
e2e_log "skit $skit"

read -r x y width height < <(window_geometry "$w")
e2e_log "the pair's window: ${width}x${height} at $x,$y (alone: $alone wide)"
# Both characters are drawn: each half of the window's lower 128 px shows more than the desktop.
drawn=$(drawn_in "$w")
convert "$E2E_DIR/window.png" -crop "$((width / 2))x128+0+$((height - 128))" +repage "$E2E_DIR/left.png"
convert "$E2E_DIR/window.png" -crop "$((width / 2))x128+$((width / 2))+$((height - 128))" +repage \
    "$E2E_DIR/right.png"
desktop=$(convert "$E2E_DIR/window.png" -format "%[hex:p{0,0}]" info: | cut -c1-6)
for half in left right; do
    convert -size "$((width / 2))x128" "xc:#$desktop" "$E2E_DIR/bare-half.png"
    shown=$(compare -metric AE -fuzz 2% "$E2E_DIR/$half.png" "$E2E_DIR/bare-half.png" null: 2>&1)
    ((shown > 1500)) || fail "the $half half shows no character ($shown px, $drawn in all)"
done
mkdir -p "${E2E_SHOTS:-$E2E_DIR}" && import -window root "${E2E_SHOTS:-$E2E_DIR}/duo-screen.png"

# The bubble holds a line of that skit.
said=""
heard() {
    local text
    text=$(bubble_text "$w")
    said="$said | $text"
    echo "$text" | grep -qiE -- "${SKIT_WORDS[$skit]}|tobble|wimble"
}
wait_until 20 heard || fail "the bubble never read as a line of $skit: $said"
e2e_log "the bubble read: $said"
e2e_done
