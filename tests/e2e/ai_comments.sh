#!/usr/bin/env bash
# AI comments with the real program, an xterm in front and a loopback provider (provider
# "custom" at 127.0.0.1) that keeps every byte it receives. Four users at once, each on a
# display and with folders and a provider of their own, streaks at their shortest (2 min):
#   shared    titles shared, the xterm's title full of secrets: after the streak the character
#             speaks the provider's message (read off the screen), and the provider received
#             exactly one request, naming the terminal, with no secret of the title and the
#             key only in its authorization header;
#   untitled  titles not shared: one request, holding no part of the xterm's title;
#   vault     the xterm's title names a password manager: nothing is sent;
#   paused    "Pause AI comments" chosen in the tray: nothing is sent.
# (E2E_SHOTS=DIR keeps the screenshot of the spoken comment.)
. "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
INVOKE_BIN=${TIKO_INVOKE_BIN:?TIKO_INVOKE_BIN must name tiko-mer-invoke}
MESSAGE="Busy typing in the terminal!"
STREAK_WAIT=150 # the 2 min streak, a poll's 5 s and a busy machine's slack

if [ -z "${1:-}" ]; then
    run_side_by_side 3 shared untitled vault paused
    exit 0
fi

CASE=$1
E2E_NAME="ai_comments.$CASE" # names its lines in the log
case $CASE in
shared)
    TITLE="notes https://auth.example.test/cb#access_token=eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c password=hunter2horse"
    SECRETS=(eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9 SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c hunter2horse)
    SHARE=true
    ;;
untitled)
    TITLE="zebra quartz plans 7731"
    SECRETS=(zebra quartz 7731)
    SHARE=false
    ;;
vault) TITLE="keepassxc-cli open passwords.kdbx" SHARE=true ;;
paused) TITLE="vim todo.txt" SHARE=true DEBUG=true ;; # the log then says that it paused
*) fail "no such case: $CASE" ;;
esac

start_x with-tray
if [ "$CASE" = shared ]; then
    picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
    e2e_track $!
fi
mkdir -p "$E2E_DIR/provider"
python3 "$here/fake_ai_provider.py" "$E2E_DIR/provider" "$MESSAGE" >"$E2E_DIR/provider.out" 2>&1 &
e2e_track $!
# (Another run goes on beside this one: on a busy machine Python takes a while to start.)
wait_until 30 test -s "$E2E_DIR/provider/port" || fail "the provider did not start"
PORT=$(cat "$E2E_DIR/provider/port")
KEY="sk-e2e-$RANDOM$RANDOM-for-the-provider-only"
"$INVOKE_BIN" save_ai_api_key "{\"provider\":\"custom\",\"apiKey\":\"$KEY\"}" >/dev/null ||
    fail "the key could not be saved"

# Comments come after 2 min with one kind of work; the character stands still and stays awake.
start_with_settings "{\"ai\":{\"enabled\":true,\"provider\":\"custom\",\"model\":\"e2e-model\",
    \"baseUrl\":\"http://127.0.0.1:$PORT/v1\",\"streakMinutes\":2,\"cooldownMinutes\":5,
    \"shareWindowTitles\":$SHARE},\"character\":{\"autonomousBehavior\":true},
    \"behavior\":{\"roamMode\":\"never\",\"sleepWhenIdle\":false},
    \"advanced\":{\"debugMode\":${DEBUG:-false}}}"
w=$(overlay_window)
# "Pause AI comments", the tray menu's fourth item.
if [ "$CASE" = paused ]; then
    choose_tray_item Down Down Down Down
    wait_until 5 grep -q 'AI commentary paused' "$APP_LOG" ||
        fail "AI comments could not be paused from the tray"
fi

xterm -T "$TITLE" -geometry 80x20+200+200 >"$E2E_DIR/xterm.out" 2>&1 &
e2e_track $!
wait_until 10 windows_titled "$TITLE" || fail "the xterm did not open"
terminal=$(windows_titled "$TITLE" | head -1)
xdotool windowactivate --sync "$terminal" 2>/dev/null
wait_until 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $terminal ]" || fail "the xterm is not in front"
# A user at work: the pointer moves over the terminal now and then (idle users get no comments).
(while sleep 15; do xdotool mousemove 400 300 mousemove 410 305; done) &
e2e_track $!

# count PATTERN [grep options]: the lines of what the provider received that match.
count() {
    local n
    n=$(grep -c "${@:2}" -- "$1" "$E2E_DIR/provider/requests.raw" 2>/dev/null)
    echo "${n:-0}"
}
requests() { count '^=== end of request ===$'; }
sent() { count "$1" -F; }

case $CASE in
shared | untitled)
    asked() { (($(requests) >= 1)); }
    wait_until "$STREAK_WAIT" asked || fail "no comment was asked for within ${STREAK_WAIT} s"
    e2e_log "the request as sent:"
    sed -e "s/^/    /" "$E2E_DIR/provider/requests.raw"
    grep -qE '^POST /v1/chat/completions HTTP/1\.1' "$E2E_DIR/provider/requests.raw" ||
        fail "the request went elsewhere than the chat endpoint"
    grep -qi 'xterm' <(grep -A1000 '^{' "$E2E_DIR/provider/requests.raw") ||
        fail "the prompt does not name the terminal"
    for secret in "${SECRETS[@]}"; do
        (($(sent "$secret") == 0)) || fail "the provider received \"$secret\" from the title"
    done
    # The key: once, in the authorization header, and stored nowhere in the clear.
    (($(sent "$KEY") == 1)) || fail "the key was sent $(sent "$KEY") times"
    grep -qiE "^authorization: Bearer ${KEY}"$'\r?$' "$E2E_DIR/provider/requests.raw" ||
        fail "the key is not in the authorization header"
    ! grep -rqF -- "$KEY" "$HOME" || fail "the key is stored in the clear: $(grep -rlF -- "$KEY" "$HOME")"
    if [ "$CASE" = shared ]; then
        wait_until 10 has_bubble "$w" || fail "the character did not speak"
        wait_until 8 bubble_says "$w" "typing in the terminal" ||
            fail "the bubble does not read as the comment: $(bubble_text "$w")"
        e2e_log "read off the screen: $(bubble_text "$w")"
        [ -n "${E2E_SHOTS:-}" ] && mkdir -p "$E2E_SHOTS" && cp "$E2E_DIR/screen.png" "$E2E_SHOTS/ai-comment.png"
    fi
    # One comment per cool-down.
    sleep 20
    (($(requests) == 1)) || fail "the provider received $(requests) requests"
    ;;
vault | paused)
    sleep "$STREAK_WAIT"
    (($(requests) == 0)) || fail "the provider received $(requests) requests:
$(cat "$E2E_DIR/provider/requests.raw")"
    ;;
esac
kill -0 "$APP_PID" || fail "the program ended"
quit_app
e2e_done
