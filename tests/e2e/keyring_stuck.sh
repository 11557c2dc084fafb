#!/usr/bin/env bash
# A system keyring that never answers (a fresh keyring waiting for a prompt nobody can see; here
# the stub of tests/ai/secret_service_stub.py on a private session bus): "Save key" in the
# settings window must not freeze the program. While the save waits, the character keeps
# animating, the window says what it waits for, a second start is answered, and the command
# tool's save answers; after the keyring's 10 s the save ends with the key kept in the key file.
# (E2E_SHOTS=DIR keeps the screenshots of the wait and of its end.)
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${TIKO_STUB_BUS:-}" ]; then
    exec dbus-run-session -- env TIKO_STUB_BUS=1 bash "$0" "$@"
fi
STUB_BUS=$DBUS_SESSION_BUS_ADDRESS
. "$here/lib.sh"
INVOKE_BIN=${TIKO_INVOKE_BIN:?TIKO_INVOKE_BIN must name tiko-mer-invoke}
# lib.sh sends the program to a bus that does not exist; this run has one, with the stub on it.
export DBUS_SESSION_BUS_ADDRESS=$STUB_BUS

/usr/bin/python3 "$here/../ai/secret_service_stub.py" never >"$E2E_DIR/stub.out" 2>&1 &
e2e_track $!
wait_until 30 grep -q ready "$E2E_DIR/stub.out" || fail "the keyring stub did not start"

start_x with-tray
start_with_settings '{"behavior":{"roamMode":"never","sleepWhenIdle":false}}'
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
w=$(overlay_window)
open_settings
# The section list has the keyboard, on General: six steps down is the AI section.
xdotool key --delay 80 Down Down Down Down Down Down
sleep 1
window_text() {
    local x y width height
    read -r x y width height < <(window_geometry "$SETTINGS")
    screen_text "${width}x${height}+${x}+${y}"
}
window_reads() { window_text | grep -qi -- "$1"; }

click_text "$SETTINGS" Paste || fail "no key field was found: $(window_text)"
xdotool type --delay 15 "sk-e2e-stuck-keyring-4321"
# "Save key" follows the field in the focus chain.
xdotool key Tab space
saved_at=$SECONDS

# The character keeps moving: its frames change while the save waits on the keyring.
declare -A frames=()
end=$((SECONDS + 3))
while ((SECONDS < end)); do
    frames[$(frame_id "$w")]=1
    sleep 0.05
done
((${#frames[@]} >= 2)) || fail "the character stood frozen while the key was being saved"

wait_until 5 window_reads 'Waiting for the system keyring' ||
    fail "the window does not say what it waits for: $(window_text)"
cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/keyring-wait.png"
window_reads 'Cancel' || fail "no Cancel beside the wait: $(window_text)"

# A second start is answered by the running copy, which surfaces its settings window.
timeout 5 "$TIKO_BIN" >>"$E2E_DIR/second-start.out" 2>&1 ||
    fail "the second start was not answered (status $?)"
((SECONDS - saved_at < 10)) || fail "the checks took too long to see the wait"

# The command tool gets its answer within the keyring's limit (and a little for the start).
answer=$(timeout 15 "$INVOKE_BIN" save_ai_api_key '{"provider":"groq","apiKey":"sk-e2e-tool-8765"}') ||
    fail "the command tool's save_ai_api_key did not answer within 15 s (status $?)"
echo "$answer" | grep -q '8765' || fail "the command tool's save answered $answer"

# The settings window's save ends too: the keyring is given up and the key file keeps the key.
wait_until 15 window_reads '4321' || fail "the save did not end: $(window_text)"
window_reads 'Waiting for the system keyring' && fail "the wait is still shown: $(window_text)"
cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/keyring-gave-up.png"
grep -q '"gemini": "tiko-protected:v1:key-file:' "$(dirname "$APP_DB")/ai-secrets.json" ||
    fail "the key was not kept in the key file: $(tr -d "\n" <"$(dirname "$APP_DB")/ai-secrets.json")"
e2e_done
