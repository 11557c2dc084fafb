#!/usr/bin/env bash
# Runs the real program under a private X server and reports its resident memory and CPU use
# while the character stands (autonomy off; then with AI comments on, polling the window in
# front every 5 s), while it roams, while it is hidden from the
# tray, and while it waits out of sight for a reminder (roam mode "reminders-only"):
#         tests/perf/footprint.sh [SECONDS]      (TIKO_BIN names the program)
#
# Side by side with other programs that draw a small animated figure on the desktop:
#         tests/perf/footprint.sh --side-by-side [SECONDS]      (30 by default)
# installs the peers when they are missing (scripts/setup --peers), then on one X server with a
# tray host runs each alone in turn: oneko, xpenguins -n 1, a Chromium app window animating a
# 128 px sprite at 6 fps, the program with a new user's settings, and the program at
# QT_SCALE_FACTOR=2. Each gets 6 s to settle, then SECONDS of one sample a second of its PSS and
# RSS, summed over all its processes, and its CPU use over those seconds. Prints a Markdown table
# and the program's ratios to each peer, then the time from exec to the character first seen on
# screen (under picom) over 5 starts.
# FOOTPRINT_DISPLAY=N puts the X server on display :N rather than the first free one.
#
# Reported, not asserted: the numbers go into the notes of the work they measure.
here=$(cd "$(dirname "$0")" && pwd)
export TIKO_BIN=${TIKO_BIN:-$here/../../build/bin/tiko-mer}
mode=alone
if [ "${1:-}" = --side-by-side ]; then
    mode=side-by-side
    seconds=${2:-30}
else
    seconds=${1:-60}
fi
case $seconds in '' | *[!0-9]* | 0)
    echo "footprint.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2
    exit 2
    ;;
esac
if [ "$mode" = side-by-side ]; then
    "$here/../../scripts/setup" --peers || exit 1
fi
. "$here/../e2e/lib.sh"

if [ -n "${FOOTPRINT_DISPLAY:-}" ]; then
    # lib.sh's own, but on the display asked for.
    start_x_server() {
        # shellcheck disable=SC2034 # read by lib.sh
        X_SERVER_NAME=$1
        [ -e "/tmp/.X$FOOTPRINT_DISPLAY-lock" ] || [ -e "/tmp/.X11-unix/X$FOOTPRINT_DISPLAY" ] &&
            fail "display :$FOOTPRINT_DISPLAY is taken"
        "$1" ":$FOOTPRINT_DISPLAY" -noreset "${@:2}" >"$E2E_DIR/${1,,}.out" 2>&1 &
        X_SERVER_PID=$!
        e2e_track $X_SERVER_PID
        export DISPLAY=":$FOOTPRINT_DISPLAY"
        wait_until 10 xdpyinfo || fail "display $DISPLAY does not answer"
    }
fi

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# measure LABEL: CPU share of one core and peak resident memory over $seconds.
measure() {
    local start_ticks start_ns end_ticks end_ns peak=0 rss
    start_ticks=$(cpu_ticks "$APP_PID")
    start_ns=$(date +%s%N)
    for _ in $(seq "$seconds"); do
        sleep 1
        rss=$(rss_kb "$APP_PID")
        ((rss > peak)) && peak=$rss
    done
    end_ticks=$(cpu_ticks "$APP_PID")
    end_ns=$(date +%s%N)
    awk -v l="$1" -v t=$((end_ticks - start_ticks)) -v hz="$ticks" -v ns=$((end_ns - start_ns)) \
        -v kb="$peak" 'BEGIN { printf "%-34s RSS %6.1f MB   CPU %5.2f %% of one core\n",
            l, kb / 1024, 100 * (t / hz) / (ns / 1e9) }'
}

run_with_roam_mode() {
    start_with_settings "{\"behavior\":{\"roamMode\":\"$1\"}}"
    sleep 3
}

# ---- Side by side ----------------------------------------------------------------------------

warmup=6
startups=5
declare -A FIRST_TICKS=() LAST_TICKS=() BARE_SPOT=()
us_now() { echo "${EPOCHREALTIME/[.,]/}"; }

# program_pids ROOT MARK: the ids of a program's processes go into PROGRAM_PIDS: the tree under
# ROOT (through every thread's children), and the processes outside it that carry MARK in their
# environment, as given to the program's start (Chromium's crash handlers are re-parented to
# init), with their trees. ROOT may be "" once it has ended.
program_pids() {
    local mark=$2 p f kids queue=()
    local -A seen=()
    [ -n "$1" ] && queue+=("$1")
    while read -r f; do
        f=${f#/proc/}
        queue+=("${f%/environ}")
    done < <(grep -lsz "^FOOTPRINT_MARK=$mark\$" /proc/[0-9]*/environ)
    PROGRAM_PIDS=()
    while ((${#queue[@]})); do
        p=${queue[0]}
        queue=("${queue[@]:1}")
        [ -n "${seen[$p]:-}" ] && continue
        seen[$p]=1
        PROGRAM_PIDS+=("$p")
        for f in /proc/"$p"/task/*/children; do
            kids=()
            read -r -a kids 2>/dev/null <"$f"
            queue+=("${kids[@]}")
        done
    done
}

# sample_program ROOT MARK [opening]: the PSS and RSS (kB) of the program's processes, added up,
# go into SAMPLE_PSS and SAMPLE_RSS, their number into SAMPLE_COUNT, and each one's CPU ticks
# (utime + stime) into LAST_TICKS, by id and start time (an id may be reused). A process's CPU
# use counts from its ticks at the window's opening sample; one first seen later started inside
# the window and counts from zero. One that ends between two samples loses its last second.
# Pure shell, so that the sampler adds no processes of its own but the one grep.
sample_program() {
    local p stat fields key k v
    program_pids "$1" "$2"
    SAMPLE_PSS=0 SAMPLE_RSS=0 SAMPLE_COUNT=0
    for p in "${PROGRAM_PIDS[@]}"; do
        read -r stat 2>/dev/null <"/proc/$p/stat" || continue
        # Fields after the command's name, which may hold spaces: utime, stime, starttime
        # are fields 14, 15 and 22 of the line.
        read -r -a fields <<<"${stat##*) }"
        key="$p:${fields[19]}"
        LAST_TICKS[$key]=$((fields[11] + fields[12]))
        if [ -z "${FIRST_TICKS[$key]:-}" ]; then
            if [ "${3:-}" = opening ]; then FIRST_TICKS[$key]=${LAST_TICKS[$key]}; else FIRST_TICKS[$key]=0; fi
        fi
        while read -r k v _; do
            case $k in
            Pss:) SAMPLE_PSS=$((SAMPLE_PSS + v)) ;;
            Rss:) SAMPLE_RSS=$((SAMPLE_RSS + v)) ;;
            esac
        done 2>/dev/null <"/proc/$p/smaps_rollup"
        SAMPLE_COUNT=$((SAMPLE_COUNT + 1))
    done
}

# others_sharing ROOT: how many processes outside PROGRAM_PIDS run ROOT's executable. Another
# copy of the same program (someone else's, on a shared machine) shares its file pages, which
# lowers its PSS.
others_sharing() {
    local exe p n=0
    local -A ours=()
    exe=$(readlink "/proc/$1/exe") || { echo 0; return; }
    for p in "${PROGRAM_PIDS[@]}"; do ours[$p]=1; done
    while read -r p; do
        p=${p#/proc/}
        [ -n "${ours[${p%/exe}]:-}" ] || n=$((n + 1))
    done < <(find /proc/[0-9]*/exe -maxdepth 0 -lname "$exe" 2>/dev/null)
    echo "$n"
}

# measure_program LABEL ROOT MARK: one sample a second for $seconds; adds the program's row
# (label, most processes at once, average PSS and RSS, peak RSS, CPU ticks, microseconds, most
# other processes running the same executable) to $E2E_DIR/rows.tsv.
measure_program() {
    local label=$1 root=$2 mark=$3 start end key ticks=0 pss=0 rss=0 peak=0 most=0 others
    FIRST_TICKS=() LAST_TICKS=()
    sample_program "$root" "$mark" opening
    others=$(others_sharing "$root")
    start=$(us_now)
    for _ in $(seq "$seconds"); do
        sleep 1
        kill -0 "$root" 2>/dev/null || fail "$label ended during its measurement"
        sample_program "$root" "$mark"
        pss=$((pss + SAMPLE_PSS)) rss=$((rss + SAMPLE_RSS))
        ((SAMPLE_RSS > peak)) && peak=$SAMPLE_RSS
        ((SAMPLE_COUNT > most)) && most=$SAMPLE_COUNT
    done
    end=$(us_now)
    local now_others
    now_others=$(others_sharing "$root")
    ((now_others > others)) && others=$now_others
    for key in "${!LAST_TICKS[@]}"; do
        ticks=$((ticks + LAST_TICKS[$key] - FIRST_TICKS[$key]))
    done
    printf '%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n' "$label" "$most" $((pss / seconds)) \
        $((rss / seconds)) "$peak" "$ticks" $((end - start)) "$others" >>"$E2E_DIR/rows.tsv"
    e2e_log "measured $label: $most processes, PSS $((pss / seconds)) kB, RSS $((rss / seconds)) kB, $ticks ticks"
}

# start_peer NAME COMMAND...: starts a peer alone, marked for program_pids; its id goes into
# PEER_PID.
start_peer() {
    local name=$1
    shift
    FOOTPRINT_MARK="$$-$name" "$@" >"$E2E_DIR/$name.out" 2>&1 &
    PEER_PID=$!
    e2e_track "$PEER_PID"
}

# stop_peer NAME: ends the peer, then whatever of its processes outlived it, each by its id.
stop_peer() {
    local p
    kill "$PEER_PID" 2>/dev/null
    wait_until 10 has_ended "$PEER_PID" || kill -9 "$PEER_PID" 2>/dev/null
    wait "$PEER_PID" 2>/dev/null
    e2e_untrack "$PEER_PID"
    # Helpers outside the tree (crash handlers) end by themselves once their browser is gone.
    wait_until 5 sh -c "! grep -lsqz '^FOOTPRINT_MARK=$$-$1\$' /proc/[0-9]*/environ"
    program_pids "" "$$-$1"
    for p in "${PROGRAM_PIDS[@]}"; do
        e2e_log "$1 left process $p behind; ending it"
        kill "$p" 2>/dev/null
    done
}

peer_bin() {
    command -v "$1" 2>/dev/null && return 0
    [ -x "/usr/games/$1" ] && echo "/usr/games/$1"
}

# A 128 px figure drawn in 8 frames once, then stepped through 6 times a second, as a sprite
# sheet would be.
write_sprite_page() {
    cat >"$1" <<'EOF'
<!doctype html>
<html><head><meta charset="utf-8"><title>sprite</title>
<style>html, body { margin: 0; background: #202830; overflow: hidden }</style></head>
<body><canvas id="view" width="128" height="128"></canvas>
<script>
const frames = 8, sheet = document.createElement("canvas");
sheet.width = 128 * frames; sheet.height = 128;
const s = sheet.getContext("2d");
for (let f = 0; f < frames; f++) {
  const x = 128 * f, bob = 6 * Math.sin(f / frames * 2 * Math.PI), step = 10 * Math.sin(f / frames * 2 * Math.PI);
  s.fillStyle = "#f0a050";
  s.beginPath(); s.ellipse(x + 64, 70 + bob, 34, 38, 0, 0, 2 * Math.PI); s.fill();
  s.fillRect(x + 44 + step, 100 + bob, 12, 22); s.fillRect(x + 72 - step, 100 + bob, 12, 22);
  s.fillStyle = "#fff";
  s.beginPath(); s.arc(x + 52, 60 + bob, 9, 0, 2 * Math.PI); s.arc(x + 76, 60 + bob, 9, 0, 2 * Math.PI); s.fill();
  s.fillStyle = "#223";
  s.beginPath(); s.arc(x + 53, 61 + bob, 4, 0, 2 * Math.PI); s.arc(x + 77, 61 + bob, 4, 0, 2 * Math.PI); s.fill();
}
const view = document.getElementById("view").getContext("2d");
let frame = 0;
setInterval(() => {
  view.clearRect(0, 0, 128, 128);
  view.drawImage(sheet, 128 * frame, 0, 128, 128, 0, 0, 128, 128);
  frame = (frame + 1) % frames;
}, 1000 / 6);
</script></body></html>
EOF
}

# drawn_yet WINDOW: the window's spot on screen (within the screen) differs from the same spot of
# $E2E_DIR/bare.png, the desktop before the start. The spot is asked for at every poll: the
# overlay is first mapped, empty, elsewhere, then placed. (import reads the screen at 16 bits a
# channel, the PNG holds 8: both are compared at 8.)
drawn_yet() {
    local x y width height left top right bottom spot shown
    read -r x y width height < <(window_geometry "$1") || return 1
    left=$((x < 0 ? 0 : x)) top=$((y < 0 ? 0 : y))
    right=$((x + width > 1920 ? 1920 : x + width)) bottom=$((y + height > 1080 ? 1080 : y + height))
    ((right > left && bottom > top)) || return 1
    spot="$((right - left))x$((bottom - top))+${left}+${top}"
    [ -n "${BARE_SPOT[$spot]:-}" ] ||
        BARE_SPOT[$spot]=$(convert "$E2E_DIR/bare.png" -crop "$spot" +repage -depth 8 rgb:- | md5sum)
    shown=$(import -window root -crop "$spot" +repage -depth 8 rgb:- | md5sum)
    [ "$shown" != "${BARE_SPOT[$spot]}" ]
}

# time_first_draw: one start of the program; "SHOWN DRAWN LOOKUPS LOOKUP_US SHOTS SHOT_US"
# goes to $E2E_DIR/startups.tsv: microseconds from exec to the overlay window on screen and to
# the character drawn in it, and how many polls of each kind it took and how long they took.
time_first_draw() {
    local start shown drawn lookups=0 shots=0 before window deadline=$((SECONDS + 20))
    import -window root "$E2E_DIR/bare.png" || fail "could not take a screenshot"
    BARE_SPOT=()
    start=$(us_now)
    start_app startup
    until window=$(overlay_window); do
        lookups=$((lookups + 1))
        ((SECONDS < deadline)) || fail "no overlay appeared within 20 s"
    done
    shown=$(us_now)
    before=$shown
    until drawn_yet "$window"; do
        shots=$((shots + 1))
        ((SECONDS < deadline)) || fail "the overlay showed nothing but the desktop for 20 s"
    done
    drawn=$(us_now)
    shots=$((shots + 1))
    printf '%d\t%d\t%d\t%d\t%d\t%d\n' $((shown - start)) $((drawn - start)) $((lookups + 1)) \
        $((shown - start)) "$shots" $((drawn - before)) >>"$E2E_DIR/startups.tsv"
    wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
    quit_app
}

side_by_side() {
    local oneko xpenguins chromium sandbox=()
    oneko=$(peer_bin oneko) || fail "oneko is not installed"
    xpenguins=$(peer_bin xpenguins) || fail "xpenguins is not installed"
    chromium=$(peer_bin chromium) || fail "chromium is not installed"
    # Chromium refuses to run as root with its sandbox.
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
    write_sprite_page "$E2E_DIR/sprite.html"
    : >"$E2E_DIR/rows.tsv"
    : >"$E2E_DIR/startups.tsv"

    start_x with-tray
    e2e_log "each program alone for ${warmup} s to settle, then ${seconds} s of samples"

    start_peer oneko "$oneko"
    sleep "$warmup"
    measure_program oneko "$PEER_PID" "$$-oneko"
    stop_peer oneko

    start_peer xpenguins "$xpenguins" -n 1
    sleep "$warmup"
    measure_program "xpenguins -n 1" "$PEER_PID" "$$-xpenguins"
    stop_peer xpenguins

    start_peer chromium "$chromium" "${sandbox[@]}" --no-first-run --disable-gpu \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$E2E_DIR/chromium-profile" --app="file://$E2E_DIR/sprite.html" \
        --window-size=128,128
    wait_until 20 windows_titled sprite || fail "the Chromium page did not show"
    sleep "$warmup"
    measure_program "Chromium page" "$PEER_PID" "$$-chromium"
    stop_peer chromium

    FOOTPRINT_MARK="$$-tiko" start_app
    wait_until 10 overlay_window || fail "no overlay appeared"
    sleep "$warmup"
    measure_program tiko-mer "$APP_PID" "$$-tiko"
    wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
    quit_app

    QT_SCALE_FACTOR=2 FOOTPRINT_MARK="$$-tiko2" start_app scaled
    wait_until 10 overlay_window || fail "no overlay appeared at QT_SCALE_FACTOR=2"
    sleep "$warmup"
    measure_program "tiko-mer at 2×" "$APP_PID" "$$-tiko2"
    wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
    quit_app

    picom --backend xrender >"$E2E_DIR/picom.out" 2>&1 &
    e2e_track $!
    sleep 2
    for _ in $(seq "$startups"); do
        time_first_draw
    done

    report
}

report() {
    echo
    echo "Side by side on Xvfb 1920x1080 with openbox and trayer, each program alone: ${warmup} s to"
    echo "settle, then ${seconds} one-second samples. $(nproc) cores, $(uname -r)."
    echo "The program: $(readlink -f "$TIKO_BIN"), $(stat -c %s "$TIKO_BIN") bytes, built $(date -r "$TIKO_BIN" '+%F %T')."
    echo
    awk -F'\t' -v hz="$ticks" -v seconds="$seconds" '
        function mb(kb) { return sprintf("%.1f MB", kb / 1024) }
        function cpu(i) { return 100 * (ticks[i] / hz) / (us[i] / 1e6) }
        # a over b, where b used no measurable CPU (under one tick) is shown as a bound.
        function cpu_ratio(a, b) {
            if (ticks[b] == 0 && ticks[a] == 0) return "CPU both under one tick"
            if (ticks[b] == 0) return sprintf("CPU more than %.0f× (%s: under one tick in %d s)", ticks[a], label[b], seconds)
            return sprintf("CPU %.1f×", ticks[a] / ticks[b] * us[b] / us[a])
        }
        function ratio(a, b) {
            return sprintf("%s / %s: PSS %.1f×, RSS %.1f×, peak RSS %.1f×, %s", label[a], label[b],
                pss[a] / pss[b], rss[a] / rss[b], peak[a] / peak[b], cpu_ratio(a, b))
        }
        {
            n++; label[n] = $1; procs[n] = $2; pss[n] = $3; rss[n] = $4; peak[n] = $5
            ticks[n] = $6; us[n] = $7; others[n] = $8
            if ($1 == "tiko-mer") ours = n
        }
        END {
            print "| program | processes | PSS | RSS | peak RSS | CPU of one core |"
            print "|---|---:|---:|---:|---:|---:|"
            for (i = 1; i <= n; i++)
                printf "| %s | %d | %s | %s | %s | %.2f %% (%d tick%s) |\n", label[i], procs[i],
                    mb(pss[i]), mb(rss[i]), mb(peak[i]), cpu(i), ticks[i], ticks[i] == 1 ? "" : "s"
            print ""
            for (i = 1; i <= n; i++) {
                if (i == ours) continue
                if (label[i] ~ /^tiko-mer/) print ratio(i, ours)
                else if (pss[i] > pss[ours]) print ratio(i, ours)
                else print ratio(ours, i)
            }
            for (i = 1; i <= n; i++)
                if (others[i] > 0)
                    printf "\nWhile %s was measured, %d other process(es) on the machine ran the same executable:\nthey share its file pages, so its PSS reads lower than it would alone.\n", label[i], others[i]
        }' "$E2E_DIR/rows.tsv"
    echo
    echo "PSS and RSS: averages over the samples of the sums over every process of the program;"
    echo "RSS counts shared pages once per process, PSS shares them out among every process on the"
    echo "machine that maps them. CPU: each process's utime + stime over the window, from its ticks"
    echo "at the first sample (or from zero for one started inside it) to its last sample, at"
    echo "$ticks ticks a second: a ratio to a row of few ticks is coarse."
    echo "The pointer stays still: oneko's cat reaches it and sleeps."
    [ "$(id -u)" -eq 0 ] &&
        echo "As root Chromium runs with --no-sandbox and shows a bar saying so over the top of its page."
    echo
    awk -F'\t' -v starts="$startups" '
        function median(a, n,   s, i, j, t) {
            for (i = 1; i <= n; i++) s[i] = a[i]
            for (i = 2; i <= n; i++) for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
            return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
        }
        function worst(a, n,   i, m) { for (i = 1; i <= n; i++) if (a[i] > m) m = a[i]; return m }
        {
            n++; shown[n] = $1 / 1000; drawn[n] = $2 / 1000
            lookups += $3; lookup_us += $4; shots += $5; shot_us += $6
            each = each sprintf(" %.0f", drawn[n]); each_shots = each_shots " " $5
        }
        END {
            printf "tiko-mer, exec to the character first drawn on screen (picom --backend xrender), %d starts:\n", n
            printf "  overlay window mapped: median %.0f ms, worst %.0f ms\n", median(shown, n), worst(shown, n)
            printf "  character drawn:       median %.0f ms, worst %.0f ms  (each:%s ms)\n", median(drawn, n), worst(drawn, n), each
            printf "  screenshots from the window mapped to the character seen, each start:%s\n", each_shots
            printf "  resolution: a window lookup (xdotool + xprop) takes %.0f ms, a screenshot of the\n", lookup_us / lookups / 1000
            printf "  window'"'"'s spot (import) %.0f ms; each time is late by up to one poll, and the\n", shot_us / shots / 1000
            printf "  polling shares the CPU with the starting program.\n"
        }' "$E2E_DIR/startups.tsv"
}

if [ "$mode" = side-by-side ]; then
    side_by_side
    e2e_done
    exit
fi

start_x with-tray
run_with_roam_mode never
measure "standing (autonomy off)"
# AI comments on: the window in front is asked for every 5 s (no comment comes within the run).
restart_with_settings '{"behavior":{"roamMode":"never"},"ai":{"enabled":true,"provider":"custom","model":"m","baseUrl":"http://127.0.0.1:9/v1"}}'
sleep 3
measure "standing, AI comments on (5 s polls)"
choose_tray_item Down
measure "hidden from the tray"
choose_tray_item Up
wait "$APP_PID"
run_with_roam_mode always
measure "roaming (autonomy on)"
restart_with_settings '{"behavior":{"roamMode":"reminders-only"}}'
sleep 3
measure "out of sight (reminders only)"
quit_app
e2e_done
