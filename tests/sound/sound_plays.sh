#!/usr/bin/env bash
# Both sounds really play as the page plays them, through the sound module loaded from the
# build's module folder on the first sound: a private audio server with a null output records
# what reaches it, and the recording must hold sound at a clear level, not silence.
set -uo pipefail
play=${TIKO_PLAY_SOUND:?}
dir=$(mktemp -d "${TMPDIR:-/tmp}/tiko-sound.XXXXXX")
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null; done
    rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "[sound] FAIL: $*"; exit 1; }

export HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS PULSE_SERVER
pulseaudio --daemonize=no --exit-idle-time=-1 -n --disable-shm \
    --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix \
    >"$dir/pulse.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { cat "$dir/pulse.out"; fail "the audio server did not start"; }
pactl set-default-sink nullsink

for sound in reminder-chime alarm-alert; do
    parec -d nullsink.monitor --format=s16le --channels=1 --rate=44100 >"$dir/$sound.raw" &
    rec=$!
    pids+=($rec)
    sleep 0.3
    QT_QPA_PLATFORM=offscreen "$play" "$sound" || fail "$sound did not play"
    kill "$rec"
    wait "$rec" 2>/dev/null
    bytes=$(stat -c %s "$dir/$sound.raw")
    # Peak and mean absolute level of the recording, as 16-bit values.
    read -r peak mean < <(od -An -v -t d2 -w2 "$dir/$sound.raw" | awk '
        { v = $1 < 0 ? -$1 : $1; if (v > p) p = v; s += v; n++ }
        END { printf "%d %d\n", p, n ? s / n : 0 }')
    echo "[sound] $sound: $bytes bytes recorded, peak $peak, mean level $mean"
    ((peak > 3000)) || fail "$sound reached the output as silence (peak $peak)"
done
echo "[sound] ok"
